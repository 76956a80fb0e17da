#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Requests.h"

namespace se {

/// Stock codes by group, which is usually their market. A stock's key is its group followed by its
/// code ("SH600000"), and its position counts through the groups in key order.
using StockList = std::map<std::string, std::vector<std::string>>;

/// One data set in memory: lists of stocks, times and series ("indexes"), and a block holding a
/// value and a rank for each combination. A key that is listed twice means its last position.
///
/// Only the operations under "Files" touch the disk. Copies share the block. Nothing is locked:
/// an object, and a block that is being changed, belong to one thread at a time.
class INDEXDATA_API IndexStorage {
public:
    /// The value block.
    class INDEXDATA_API Storage {
    public:
        /// All zeros. Throws std::bad_alloc, also when the dimensions' product overflows.
        Storage(std::size_t stocks, std::size_t times, std::size_t series, int seriesType);
        Storage(const Storage&) = delete;
        Storage& operator=(const Storage&) = delete;

        /// Where time t, stock s and series k lie in both arrays.
        std::size_t offset(std::size_t t, std::size_t s = 0, std::size_t k = 0) const {
            return (t * stockCount + s) * indexCount + k;
        }

        /// The number of elements of one time, which lie side by side.
        std::size_t sliceSize() const { return offset(1); }

        /// Null outside the block.
        float* valueAt(int t, int s, int k);

        std::size_t timeCount;
        std::size_t stockCount;
        float* values = nullptr;
        short* ranks = nullptr;  ///< 1 for the largest value of a time and series; 0 if unranked.
        int type;
        std::size_t indexCount;

    private:
        std::shared_ptr<float> valueArray;
        std::shared_ptr<short> rankArray;
    };

    /// Results of the file operations. The negative numbers mean different things for each file.
    enum Result : int {
        kOk = 0,
        kConfigInaccessible = -1,
        kConfigMalformed = -2,
        kNoBlock = -1,
        kBlockMismatch = -2,  ///< The block's dimensions are not those of the lists.
        kDataUnreadable = -3,
        kDataUnwritable = -4,
        kNotRemoved = -1,
    };

    enum Type : int { kUnnamedSeries = 0, kNamedSeries = 1 };

    /// An empty data set that belongs in the directory (UTF-8).
    explicit IndexStorage(const std::string& directory);

    // Description. Setting a list leaves the block as it is: make a new one, or reshape instead.

    std::string getDataPath() const { return dataPath; }
    std::string getVarName() const { return varName; }
    std::string getVarCode() const { return varCode; }
    const RPCIndexDataParam& getIndexParam() const { return indexParam; }
    const StockList& getStockList() const { return stockList; }
    const std::vector<long long>& getTimeList() const { return timeList; }
    const std::vector<std::string>& getIndexList() const { return indexList; }
    int getType() { return type; }
    std::size_t stockSize() const;
    std::size_t timeSize() const { return timeList.size(); }
    std::size_t indexSize() const { return indexList.size(); }

    void setDataPath(const std::string& directory) { dataPath = directory; }
    void setVarName(const std::string& name) { varName = name; }
    void setVarCode(const std::string& output) { varCode = output; }
    /// Keeps all of the request but its `varList`.
    void setIndexParam(const RPCIndexDataParam& request);
    void setStockList(const StockList& stocks);
    void setTimeList(const std::vector<long long>& times);
    /// Also sets the type, which is kUnnamedSeries only for the list {""}.
    void setIndexList(const std::vector<std::string>& names);
    void setType(int seriesType) { type = seriesType; }

    /// Forgets the names, the request, the lists and the block; not the directory or the type.
    void clear();

    // Values

    /// Null if there is no block.
    boost::shared_ptr<Storage> getStorage() const { return storage; }
    /// Replaces the block by a zeroed one that fits the lists.
    boost::shared_ptr<Storage> createStorage();
    /// Lets go of the block: 1 if there was one, else 0.
    int releaseStorage();

    /// Points into the block, or is null for any miss. Writing through it does not rank.
    float* value(long long t, const std::string& stock, const std::string& index);

    /// Every stock's value by key, NaN for one outside the block. Empty without a block, or for an
    /// unknown time or series.
    void getValue(long long t, std::map<std::string, float>& out, const std::string& index);

    /// Writes the values of known stocks and ranks the time again. An unknown time is inserted
    /// first, even if the series turns out to be unknown. Does nothing without a block.
    void setValue(long long t, const std::map<std::string, float>& in, const std::string& index);

    /// Ranks every series of one time. The largest value gets rank 1, runs of values within 1e-5
    /// of their largest go by stock position, and NaN and both infinities come last. More than
    /// 32,767 stocks are left unranked.
    void resort(long long t);

    // Reshaping. Each replaces one list and the block; what stays keeps its values and what is new
    // is zero. If memory runs out, std::bad_alloc leaves the data set as it was.

    /// Kept times keep their ranks; new ones are unranked.
    void resetTimeList(const std::vector<long long>& times);
    /// Ranks everything again, if there was a block.
    void resetIndexList(const std::set<std::string>& names);
    /// Takes whole stock keys, which become the one group "". Ranks everything again likewise.
    void resetStockList(const std::set<std::string>& keys);

    // Files. A file is replaced whole or not at all. A file error is a result, and only a lack of
    // memory an exception.

    /// "config" and "data".
    std::list<std::string> fileList() const;

    /// Reads both files into a new block. Always kOk: without a readable "config" the lists stay
    /// as they are, and times that "data" does not hold in full are zero and unranked.
    int load();

    /// Replaces both files or neither, and returns the failing step's result. Without a block it
    /// is `saveConfig`. A process killed midway may leave "config" without "data".
    int save();

    /// kOk, kConfigInaccessible or kConfigMalformed. Fields that the file does not mention stay,
    /// and its stock groups are added to those already here. An empty series list becomes {""}.
    int loadConfig();

    /// kOk or kConfigInaccessible. An empty series list becomes {""}.
    int saveConfig();

    /// kOk (also for a short file, as in `load`), kNoBlock, kBlockMismatch or kDataUnreadable.
    int loadData(boost::shared_ptr<Storage> block);

    /// kOk, kNoBlock, kBlockMismatch or kDataUnwritable.
    int saveData(boost::shared_ptr<Storage> block);

    /// 1 removed, 0 absent, or kNotRemoved.
    int removeConfig();
    int removeData();

    /// Removes "config", then "data": kOk, or kNotRemoved at the first failure.
    int remove();

private:
    void buildStockIndex();
    void buildTimeIndex();
    void buildIndexIndex();
    void ensureSeries();
    std::string configText() const;

    std::string dataPath;
    std::string varName;
    std::string varCode;
    RPCIndexDataParam indexParam;
    StockList stockList;
    std::map<std::string, int> stockIndex;
    std::vector<long long> timeList;
    std::map<long long, int> timeIndex;
    std::vector<std::string> indexList;
    std::map<std::string, int> indexIndex;
    boost::shared_ptr<Storage> storage;
    int type = kUnnamedSeries;
};

}  // namespace se
