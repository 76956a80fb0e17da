/*
 * Answers questions about data sets from copies in memory, each loaded whole when its name is
 * first asked for. The queries hold cacheMutex while they use a copy, and loading happens under it
 * too, so a slow load makes the others wait. A requested time is first checked against the start
 * of the copy and then mapped by getDBTime to a time that the cache knows. Pointers to a copy are
 * good only under the lock, since removeCache may erase it.
 */
#include "engine/IndexCache.h"

#include <boost/thread/lock_types.hpp>
#include <set>

#include "host/Text.h"
#include "store/Arrays.h"
#include "store/DataSetFiles.h"
#include "store/Positions.h"

namespace se {
namespace {

using Lock = boost::unique_lock<boost::mutex>;

constexpr const char* kSource = "IndexCache";
enum LogLine : int { kMatchLine = 363, kRankLine = 428, kTimeListLine = 466 };

constexpr const char* kUnnamedSeries = "";

}  // namespace

// Returns null if the set is unknown or cannot be read. Otherwise the cache gets its own arrays,
// one pair per time, and does not depend on the set's block afterwards.
std::unique_ptr<TimeCache> IndexDataCache::loadCache(const std::string& name) const {
    const boost::shared_ptr<IndexStorage> set = indexManage->getData(name);
    if (!set || loadWhatIsStored(*set) != IndexStorage::kOk) return nullptr;
    auto cache = std::make_unique<TimeCache>(name);
    cache->setStockLst(stockKeys(set->getStockList()));
    cache->setIndexLst(set->getIndexList());

    const IndexStorage::Storage& block = *set->getStorage();
    const std::size_t count = block.sliceSize();
    std::set<long long> seen;
    for (std::size_t t = 0; t < block.timeCount; ++t) {
        const long long time = set->getTimeList()[t];
        // The first row of a repeated time wins: times 10, 10, 20 give the cache rows 0 and 2.
        if (!seen.insert(time).second) continue;  // The cache would not take the arrays.
        auto values = copyArray(block.values + block.offset(t), count);
        auto ranks = copyArray(block.ranks + block.offset(t), count);
        // Ownership is given up only after both copies exist, so if the second allocation throws,
        // the first array is still freed.
        cache->insertCache(time, values.release(), ranks.release(), static_cast<int>(count));
    }
    return cache;
}

void IndexDataCache::removeCache(const std::string& name) {
    const std::string upperName = utils::toUpper(name);
    const Lock lock(cacheMutex);
    dataFiles.removeDataFile(name);
    for (auto copy = caches.begin(); copy != caches.end();) {
        // Copies are kept under the spelling that was asked for, so one data set may have several,
        // such as Abc and ABC. All of them must go, or one spelling would still give old values.
        copy = utils::toUpper(copy->first) == upperName ? caches.erase(copy) : std::next(copy);
    }
}

int IndexDataCache::getMatchValue(const std::string& name, const std::string& stock, long long t,
                                  const std::string& condition) {
    const LogSite site{LogLevel::Trace, kMatchLine, BOOST_CURRENT_FUNCTION, kSource};
    Lock lock(cacheMutex);
    const Copy* copy = ensureCatalogued(name, &site);
    if (!copy) return 0;
    const float value = copy->valueAt(t, stock, kUnnamedSeries);
    // The value has been copied out, so the condition is matched without holding up other queries.
    lock.unlock();
    return matchCondition(value, condition);
}

int IndexDataCache::getRankSingleStock(const std::string& name, const std::string& stock,
                                       long long t) {
    const LogSite site{LogLevel::Trace, kRankLine, BOOST_CURRENT_FUNCTION, kSource};
    const Lock lock(cacheMutex);
    const Copy* copy = ensureCatalogued(name, &site);
    if (!copy) return 0;
    // Before the first stored time the result is the number of stocks, the last possible rank, so
    // with 300 stocks it is 300. An unknown name gives 0 instead.
    if (copy->beginsAfter(t)) return copy->cache->getStocksSize();
    return copy->cache->getStockRank(copy->cache->getDBTime(t), stock, kUnnamedSeries);
}

double IndexDataCache::getSingleValue(const std::string& name, const std::string& stock,
                                      const std::string& series, long long t) {
    const Lock lock(cacheMutex);
    // Unlike the other queries, this one tries to load without asking the catalogue first, and
    // logs nothing when there is no copy.
    const Copy* copy = ensureCached(name);
    return copy ? copy->valueAt(t, stock, series) : 0;
}

double IndexDataCache::getRankToValue(const std::string& name, long long t, int rank) {
    const Lock lock(cacheMutex);
    const Copy* copy = ensureCatalogued(name);
    // 0 stands both for a name without a copy and for a time before the first stored one, so
    // callers cannot tell them apart.
    if (!copy || copy->beginsAfter(t)) return 0;
    return copy->cache->getRankToValue(copy->cache->getDBTime(t), rank, kUnnamedSeries);
}

int IndexDataCache::getBiggerStockNum(const std::string& name, long long t, double threshold) {
    const Lock lock(cacheMutex);
    const Copy* copy = ensureCatalogued(name);
    if (!copy || copy->beginsAfter(t)) return 0;
    return copy->cache->getBiggerStockNum(copy->cache->getDBTime(t), threshold, kUnnamedSeries);
}

void IndexDataCache::getExtendShowData(const std::string& name, const long long& t,
                                       std::vector<std::string>& stocks,
                                       std::vector<std::string>& indexes,
                                       std::vector<float>& values, std::vector<short>& ranks) {
    const Lock lock(cacheMutex);
    const Copy* copy = ensureCatalogued(name);
    // The four output vectors are left as they were.
    if (!copy) return;
    // A time before the first has no stored time to be mapped to, so it is passed on unchanged.
    const long long time = copy->beginsAfter(t) ? t : copy->cache->getDBTime(t);
    copy->cache->getExtendShowData(time, stocks, indexes, values, ranks);
}

void IndexDataCache::getTimeList(const std::string& name, std::vector<long long>& out) {
    const LogSite site{LogLevel::Trace, kTimeListLine, BOOST_CURRENT_FUNCTION, kSource};
    const Lock lock(cacheMutex);
    if (const Copy* copy = ensureCatalogued(name, &site)) {
        // There are three outcomes: a loaded set gives its times, a catalogued set that cannot be
        // loaded gives an empty list, and an unknown name leaves the list unchanged.
        out = copy->timeList;
    } else if (indexManage->isDataExist(name)) {
        out.clear();
    }
}

void IndexDataCache::getMatchValueVec(const std::string& name, long long t, CodeValues& out) {
    const Lock lock(cacheMutex);
    // Answered by dataFiles and not from the copies, but under the same lock, which removeCache
    // also holds when it removes the data file.
    dataFiles.getMatchValueVec(name, t, out);
}

float IndexDataCache::Copy::valueAt(long long t, const std::string& stock,
                                    const std::string& series) const {
    return beginsAfter(t) ? 0 : cache->getStockValue(cache->getDBTime(t), stock, series);
}

// The caller must hold cacheMutex. A failed load is not remembered, so the next query tries again.
const IndexDataCache::Copy* IndexDataCache::ensureCached(const std::string& name) {
    if (const auto found = caches.find(name); found != caches.end()) return &found->second;
    Copy copy{loadCache(name), {}};
    if (!copy.cache) return nullptr;
    // Taken from the cache and not from the set, so that repeated times are already gone.
    copy.cache->getTimeLst(copy.timeList);
    return &caches.emplace(name, std::move(copy)).first->second;
}

// A copy already loaded is used without asking the catalogue, so it keeps answering until
// removeCache drops it. The log line is written only for a name that is not catalogued, not for a
// load that fails.
const IndexDataCache::Copy* IndexDataCache::ensureCatalogued(const std::string& name,
                                                             const LogSite* site) {
    if (const auto found = caches.find(name); found != caches.end()) return &found->second;
    if (indexManage->isDataExist(name)) return ensureCached(name);
    if (site) writeLog(*site, [] { return "Kelpa file is not exist, return "; });
    return nullptr;
}

}  // namespace se
