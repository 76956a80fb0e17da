#pragma once

#include <boost/unordered_map.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/Export.h"

/// One data set laid out for queries: set the two lists, insert each time, then ask.
///
/// Queries take a cached time exactly; `getDBTime` finds one. A miss on the time, the stock or the
/// series is no error and gives the value that each query names. Queries remember their last
/// lookup, so even they are for one thread at a time. Copies share nothing.
class INDEXDATA_API TimeCache {
public:
    explicit TimeCache(std::string dataName);
    TimeCache(const TimeCache& other);
    TimeCache& operator=(const TimeCache& other);
    ~TimeCache();

    /// Set the stock keys and the series names; one that is listed twice means its last position.
    /// Slices already held would no longer fit, so they are dropped with their times.
    void setStockLst(const std::vector<std::string>& list);
    void setIndexLst(const std::vector<std::string>& list);

    /// -1 for a miss.
    int getStockPos(const std::string& stock);
    int getIndexPos(const std::string& index);

    /// The number of stocks plus one, which is the rank of a miss.
    int getStocksSize();

    /// Takes over two arrays from `new[]`, each of stocks x series elements with the series varying
    /// fastest, even if it throws. If t is cached already they stay the caller's and nothing
    /// happens. `count` is ignored.
    void insertCache(long long t, float* values, short* ranks, int count);

    /// The times in the order of their insertion.
    void getTimeLst(std::vector<long long>& out);

    /// The latest time not after t, if the times ascend. -1 before the first; t if there is none.
    long long getDBTime(long long t);

    /// 0 for a miss.
    float getStockValue(long long t, const std::string& stock, const std::string& index);

    /// `getStocksSize` for a miss.
    int getStockRank(long long t, const std::string& stock, const std::string& index);

    /// The value of the first stock with that rank; 0 for a miss.
    double getRankToValue(long long t, int rank, const std::string& index);

    /// How many values are at least x, or within 1e-5 of it; 0 for a miss. NaN, infinite and
    /// subnormal values never count.
    int getBiggerStockNum(long long t, double x, const std::string& index);

    /// Both lists, and the whole slice of t. For a miss `values` and `ranks` are left alone.
    void getExtendShowData(const long long& t, std::vector<std::string>& stocks,
                           std::vector<std::string>& indexes, std::vector<float>& values,
                           std::vector<short>& ranks);

    /// Frees every slice. The lists stay, and so do the times.
    void cleanCache();

private:
    struct CacheEntry {
        std::unique_ptr<float[]> values;
        std::unique_ptr<short[]> ranks;
    };
    using Positions = boost::unordered_map<std::string, int>;

    void replaceList(std::vector<std::string>& list, Positions& positions,
                     std::vector<std::string> replacement);
    const CacheEntry& entryAt(long long t);
    int rememberedStockPos(const std::string& stock);
    std::size_t element(std::size_t s, std::size_t k) const { return s * indexLst.size() + k; }
    std::size_t sliceSize() const { return element(stockLst.size(), 0); }

    std::string name;
    std::vector<std::string> stockLst;
    std::vector<std::string> indexLst;
    std::vector<long long> timeLst;
    int lastStockPos = -1;
    long long lastTime = 0;
    const CacheEntry* lastEntry = nullptr;
    boost::unordered_map<long long, CacheEntry> entries;
    Positions stockPos;
    Positions indexPos;
};
