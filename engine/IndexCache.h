#pragma once

#include <boost/thread/mutex.hpp>
#include <boost/unordered_map.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataFileCache.h"
#include "engine/Log.h"
#include "store/IndexManage.h"
#include "store/TimeCache.h"

namespace se {

/// Answers the facade's queries, from a copy of each data set that is made when it is first asked
/// about. Any thread may call it; one lock makes them take turns.
class IndexDataCache {
public:
    explicit IndexDataCache(IndexManage* catalogue) : indexManage(catalogue) {}

    /// A copy for the caller alone; null without a directory, or if a file cannot be read.
    std::unique_ptr<TimeCache> loadCache(const std::string& name) const;

    /// Drops the copies under every spelling of the name, and the direct data file of that name.
    void removeCache(const std::string& name);

    int getMatchValue(const std::string& name, const std::string& stock, long long t,
                      const std::string& condition);
    int getRankSingleStock(const std::string& name, const std::string& stock, long long t);
    double getSingleValue(const std::string& name, const std::string& stock,
                          const std::string& series, long long t);
    double getRankToValue(const std::string& name, long long t, int rank);
    int getBiggerStockNum(const std::string& name, long long t, double threshold);
    void getExtendShowData(const std::string& name, const long long& t,
                           std::vector<std::string>& stocks, std::vector<std::string>& indexes,
                           std::vector<float>& values, std::vector<short>& ranks);
    void getTimeList(const std::string& name, std::vector<long long>& out);
    void getMatchValueVec(const std::string& name, long long t, CodeValues& out);

private:
    struct Copy {
        // Times may be negative, so getDBTime's -1 does not tell this.
        bool beginsAfter(long long t) const { return !timeList.empty() && t < timeList.front(); }
        float valueAt(long long t, const std::string& stock, const std::string& series) const;

        std::unique_ptr<TimeCache> cache;
        std::vector<long long> timeList;
    };

    /// Null if the data set cannot be loaded.
    const Copy* ensureCached(const std::string& name);
    /// Null also if it is neither cached nor catalogued, which is traced at the site, if any.
    const Copy* ensureCatalogued(const std::string& name, const LogSite* site = nullptr);

    boost::mutex cacheMutex;  // Queries write the time caches' memos, so none can share it.
    IndexManage* indexManage;
    boost::unordered_map<std::string, Copy> caches;  // By the name as the caller spells it.
    DataFileCache dataFiles;
};

}  // namespace se
