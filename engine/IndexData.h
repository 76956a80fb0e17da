#pragma once

#include <atomic>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/shared_mutex.hpp>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/Export.h"
#include "host/Quotes.h"
#include "host/Requests.h"
#include "host/Singleton.h"
#include "store/IndexManage.h"
#include "store/IndexStorage.h"
#include "store/TimeCache.h"

namespace se {

class IndexDataCache;

/// Hears (100, percent, "") as a generation advances, and last of all either (100, 100, text) or,
/// after a failure, (0, 0, message). Percentages below 99 may come from worker threads, one at a
/// time. May be empty.
using ProgressCallback = boost::function<void(int, int, std::string)>;

/// By stock key: the argument values that an optimisation tried, ascending, and the result of each.
using OptimizeResults =
    std::map<std::string, std::pair<std::vector<long long>, std::vector<double>>>;

/// By day: the keys of the stocks held.
using Holdings = std::map<long long, std::set<std::string>>;

/// The way into the library; `utils::CSingletonT<se::IndexData>::instance()` is the process's one.
///
/// Every call returns when its work is done, and no thread outlives it. Names and paths are UTF-8,
/// times are milliseconds. The catalogue has no lock: a call that changes it (`init`, `reload`,
/// `creatData`, `importGeneral`, `deleteData`, `renameData` and every generation) must not overlap
/// with another that uses it, queries included.
class INDEXDATA_API IndexData {
public:
    IndexData();
    IndexData(const IndexData&) = delete;
    IndexData& operator=(const IndexData&) = delete;
    /// Saves nothing.
    ~IndexData();

    // The catalogue. Names ignore letter case; IndexManage says which are refused.
    //
    // If `init` or `reload` cannot read a catalogue file that may exist, its names are missing, and
    // the file counts as one that cannot be written until a later call reads it or finds none.

    /// Creates the data directory if need be, and adds the names in its catalogue file.
    void init(const std::string& dataDir);
    /// Forgets the names and reads the catalogue file again.
    void reload();
    /// Writes the catalogue file, and no more: the object stays usable.
    void shutdown();

    bool isDataExist(const std::string& name);
    /// The names in upper case, ascending.
    std::vector<std::string> getDataList() const;
    /// A new, unloaded data set if its directory exists; else null.
    boost::shared_ptr<IndexStorage> getIndexData(const std::string& name);

    /// Catalogues a name and creates its directory, unless it is catalogued already.
    void creatData(const std::string& name);
    /// The same, telling whether the name was added.
    bool importGeneral(const std::string& name);
    /// Does nothing; always true.
    bool importMetaData(const std::string& name);
    /// True also for an unknown name. False if the catalogue file cannot be written afterwards.
    bool deleteData(const std::string& name);
    /// False, with nothing moved, if IndexManage refuses or the catalogue file cannot be written.
    /// Also false if only the last write of that file fails: the new name then holds, and the file
    /// lists both until the next `shutdown` or change. A killed process may leave both listed too.
    /// One of them then has the whole data set, and the other no values.
    bool renameData(const std::string& from, const std::string& to);

    /// n in hexadecimal, a, "_", b, and a running number in hexadecimal. Any thread.
    std::string genIdForExtendData(int n, const std::string& a, const std::string& b);

    /// Tells VBA evaluations where each stock's history starts. Set it before generating.
    void setQuoteSubscriber(boost::shared_ptr<quoter::IQuoteSub> subscriber);

    /// The time grid of a bar period over the whole calendar.
    void getTradeDataList(int period, std::vector<long long>& out);

    // Generations.
    //
    // The grid runs from `starttime` to the end of the calendar of the market "SH": `endtime` does
    // not limit it, and an intraday grid begins on the last trading day before `starttime`. A stock
    // without a result is logged and ranked with the value 0, as are times after its last bar.
    // Of two pairs with one name the later counts.
    //
    // Stop: the data sets that the call created are removed, those that it was regenerating lose
    // their values, and the callback still ends with (100, 100).
    // Failure: a data set that cannot be written is undone in that way, the others are finished,
    // and the callback names the first. An empty grid, more than 32,767 stocks or a name that
    // cannot be created fails the whole call and changes nothing. The log has the reason.
    // Exception: undone as after a stop, then passed on. One from the callback's last report comes
    // too late to undo anything.

    /// Generates new data sets; fails if any of the names is catalogued.
    void generateData(const RPCIndexDataParam& request, const StockList& stocks,
                      ProgressCallback callback);
    /// Both generate data sets from scratch, whether or not they exist.
    void refreshData(const RPCIndexDataParam& request, const StockList& stocks,
                     ProgressCallback callback);
    void doGenerateData(const RPCIndexDataParam& request, const StockList& stocks,
                        ProgressCallback callback);

    /// Both bring data sets onto the request's grid and stocks. What is stored and ranked for a
    /// time and a stock stays; the rest comes from the formula. After a stop, a failure or an
    /// exception, an existing data set is as it was or wholly refreshed. A killed process may also
    /// leave it without values, which the next refresh takes from the formula. One with several
    /// series, or with a file that cannot be read, fails.
    void addRefreshData(const RPCIndexDataParam& request, const StockList& stocks,
                        ProgressCallback callback);
    void doGenerateDifferentialData(const RPCIndexDataParam& request, const StockList& stocks,
                                    ProgressCallback callback);

    /// Stores an optimisation run as the data set "<result name>_<range label>", replacing any of
    /// that name. Its times are the argument values, cut to integers, and its two series are the
    /// result and its running sum; a gap in a stock's results makes both +infinity, the sum for
    /// good. Reports only its end, with the name as text. Does nothing at all unless there is just
    /// one range and one result name; fails for an endless range or 2^31 values.
    void generateOptimizeData(const RPCArguOptParam& request, const StockList& stocks,
                              const OptimizeResults& results, ProgressCallback callback);

    /// Does nothing.
    void generateExtendDataBySheet(RPCExtendSheetDataParam& request, ProgressCallback callback);

    /// Stops whichever generation is running, as starting another one does; the name is ignored.
    /// Any thread, at any time.
    void stopGenerateIndexData(const std::string& name);

    // One stock. `arrays` holds an array for each pair of the request, in which the stock's row is
    // the `timeTags.size()` floats from `stockPosition * timeTags.size()` on. 0 if done; -1, with
    // nothing written, without a result. The client's exceptions pass through.

    /// Chooses by `scripttype`; -1 for an unknown one.
    int generateSingleIndexData(const std::string& market, const std::string& code,
                                const RPCIndexDataParam& request,
                                const std::vector<long long>& timeTags, int stockPosition,
                                const std::vector<float*>& arrays);
    int doGenerateSingleIndexData_VBA(const std::string& market, const std::string& code,
                                      const RPCIndexDataParam& request,
                                      const std::vector<long long>& timeTags, int stockPosition,
                                      const std::vector<float*>& arrays);
    /// Takes a script's outputs to be in the order of their sorted names.
    int doGenerateSingleIndexData_Python(const std::string& market, const std::string& code,
                                         const RPCIndexDataParam& request,
                                         const std::vector<long long>& timeTags, int stockPosition,
                                         const std::vector<float*>& arrays);

    // Queries, from any number of threads.
    //
    // The first query of a data set reads it into memory, and that copy answers until
    // `cleanStorage`, `deleteData` or `renameData` drops it: a generation does not. A time means
    // the latest stored time not after it. A stock is named by its key ("SH600000"). Where no
    // series is named, the unnamed one is meant. A miss on the data set, the stock or the series,
    // or a time before the first, is no error and gives 0 unless said otherwise. A file that
    // exists but cannot be read is a miss on the data set, and the next query tries again.

    /// Also finds a data set that has a directory but is not catalogued.
    double getSingleValue(const std::string& name, const std::string& stock, long long time,
                          const std::string& series);

    /// 1 is the largest value. A miss within a data set gives its number of stocks plus one, and a
    /// data set without values gives 0.
    int stockCodeRank(const std::string& name, long long time, const std::string& stock);

    double getRankToValue(const std::string& name, long long time, int rank);

    /// How many finite values are at least the threshold, or within 1e-5 of it.
    int getBiggerStockNum(const std::string& name, long long time, double threshold);

    /// 1 if the value satisfies a condition such as "value>1 and value<=3"; a missing value is
    /// tested as 0. The operators are > < >= <= == and !=, and no other ever holds. The name is
    /// replaced by "value" wherever it occurs. Throws std::out_of_range if nothing follows an
    /// operator, and boost::bad_lexical_cast if what follows is no number in the global locale.
    int stockCodeMatch(const std::string& name, long long time, const std::string& condition,
                       const std::string& stock);

    /// Fills the lists, stock by stock with the series varying fastest. Values and ranks are empty
    /// for a miss; an unknown data set also has no codes, and leaves `indexNameList` alone.
    void getExtendShowData(RPCExtendDataShowParam& param);

    /// The stored times. Leaves `out` alone for a name that is not catalogued.
    void getDataTradeList(const std::string& name, std::vector<long long>& out);

    /// A fresh copy, which the caller deletes; null if the data set has no directory, or a file
    /// that cannot be read.
    TimeCache* loadCache(const std::string& name);

    /// Makes the next query read the data set, or the direct data file's directory, again.
    void cleanStorage(const std::string& name);

    /// Adds each code of a direct data file (`name`, within the application data directory) with
    /// its value at exactly that time, or -1 if it has none. Then erases every pair of `out`, old
    /// or new, that fails the condition, which is read and throws as in `stockCodeMatch`.
    void stockCodeMatchVec(const std::string& name, long long time, const std::string& condition,
                           std::set<std::pair<std::string, double>>& out);

    // Holdings, as the two files of a data set in an existing directory, outside the catalogue.
    // They agree if `stockList` gives the keys of `stocks` in order and `tradeDates` has a time for
    // each day written. A failure leaves the file as it was and shows only in the log. Any thread.

    /// Appends to "data", for each day, 1 for each stock held and 0 for the others; all ranks
    /// are 1.
    void saveHoldingExData(Holdings& holdings, std::set<std::string>& stocks,
                           const std::string& dir);
    /// Replaces "config".
    void saveHoldingExDataConfig(Holdings& holdings, StockList& stockList,
                                 std::vector<long long>& tradeDates, const std::string& dir,
                                 const std::string& name);

protected:
    /// Draws a generation's ticket, which makes all earlier ones stale.
    int next();

private:
    IndexManage manage;
    boost::shared_ptr<IndexDataCache> cache;
    boost::shared_mutex idMutex;
    long long idCounter = 0;
    boost::recursive_mutex generationMutex;
    std::atomic<int> generationCounter{0};
    boost::shared_ptr<quoter::IQuoteSub> quoteSub;
};

}  // namespace se

#ifndef INDEXDATA_BUILDING
extern template class INDEXDATA_API utils::CSingletonT<se::IndexData>;
#endif
