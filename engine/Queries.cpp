// The facade's queries, which the cache answers.

#include <boost/algorithm/string/replace.hpp>

#include "engine/IndexCache.h"
#include "engine/IndexData.h"

namespace se {
namespace {

// A name may hold "and" or an operator, which must not be read as one.
std::string withoutName(const std::string& condition, const std::string& name) {
    // The match is case-sensitive although the catalogue ignores case, so the condition must spell
    // the name as the call does. For the name "R and D", the condition "R and D>1 and R and D<5"
    // becomes "value>1 and value<5".
    return boost::replace_all_copy(condition, name, "value");
}

}  // namespace

double IndexData::getSingleValue(const std::string& name, const std::string& stock, long long time,
                                 const std::string& series) {
    return cache->getSingleValue(name, stock, series, time);
}

int IndexData::stockCodeRank(const std::string& name, long long time, const std::string& stock) {
    return cache->getRankSingleStock(name, stock, time);
}

double IndexData::getRankToValue(const std::string& name, long long time, int rank) {
    return cache->getRankToValue(name, time, rank);
}

int IndexData::getBiggerStockNum(const std::string& name, long long time, double threshold) {
    return cache->getBiggerStockNum(name, time, threshold);
}

int IndexData::stockCodeMatch(const std::string& name, long long time, const std::string& condition,
                              const std::string& stock) {
    return cache->getMatchValue(name, stock, time, withoutName(condition, name));
}

void IndexData::getExtendShowData(RPCExtendDataShowParam& param) {
    std::vector<float> values;
    std::vector<short> ranks;
    // Emptied first so that an unknown data set leaves no codes of an earlier request;
    // `indexNameList` then keeps what it held.
    param.codeList.clear();
    cache->getExtendShowData(param.dataName, param.time, param.codeList, param.indexNameList,
                             values, ranks);
    // Assigning replaces the old contents, so a miss empties both lists, and it converts each
    // element to the list's own type.
    param.valueList.assign(values.begin(), values.end());
    param.rankList.assign(ranks.begin(), ranks.end());
}

void IndexData::getDataTradeList(const std::string& name, std::vector<long long>& out) {
    cache->getTimeList(name, out);
}

TimeCache* IndexData::loadCache(const std::string& name) {
    // Gives up ownership, so from here on the caller must delete the object; a failed load passes
    // through as null.
    return cache->loadCache(name).release();
}

void IndexData::cleanStorage(const std::string& name) {
    cache->removeCache(name);
}

void IndexData::stockCodeMatchVec(const std::string& name, long long time,
                                  const std::string& condition, CodeValues& out) {
    const std::string plainCondition = withoutName(condition, name);
    // A code without a value at that time arrives as -1, so "value<0" keeps it and "value>0"
    // erases it.
    cache->getMatchValueVec(name, time, out);
    filterByCondition(plainCondition, out);
}

}  // namespace se
