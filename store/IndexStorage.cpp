/*
 * Holds a data set in memory: lists of stocks, times and series, and a block of values and ranks
 * with one element for each combination. The setters replace a list and rebuild its position map,
 * and `value` uses the maps to turn keys into a place in the block. A block takes its dimensions
 * from the lists when `createStorage` runs, so the lists must be set first, and a list that
 * changes length needs a new block.
 */
#include "store/IndexStorage.h"

#include <boost/make_shared.hpp>

#include "store/Arrays.h"
#include "store/Positions.h"

namespace se {

IndexStorage::Storage::Storage(std::size_t stocks, std::size_t times, std::size_t series,
                               int seriesType)
    : timeCount(times),
      stockCount(stocks),
      type(seriesType),
      indexCount(series),
      valueArray(makeZeroedArray<float>({times, stocks, series})),
      rankArray(makeZeroedArray<short>({times, stocks, series})) {
    // Plain pointers into the two arrays, valid only while these are held.
    values = valueArray.get();
    ranks = rankArray.get();
}

float* IndexStorage::Storage::valueAt(int t, int s, int k) {
    const bool inside =
        isWithin(t, timeCount) && isWithin(s, stockCount) && isWithin(k, indexCount);
    return inside ? values + offset(t, s, k) : nullptr;
}

IndexStorage::IndexStorage(const std::string& directory) : dataPath(directory) {
    // `loadConfig` skips keys that the file lacks, so these fields need a defined value from the
    // start.
    indexParam.starttime = 0;
    indexParam.endtime = 0;
    indexParam.period = 0;
    indexParam.drtype = 0;
    indexParam.valuetype = 0;
    indexParam.invalidvalue = 0;
    indexParam.update = false;
    indexParam.scripttype = 0;
}

std::size_t IndexStorage::stockSize() const {
    return countStocks(stockList);
}

void IndexStorage::setIndexParam(const RPCIndexDataParam& request) {
    indexParam = request;
    // The "config" has no member for this list, so it is not kept.
    indexParam.varList.clear();
}

void IndexStorage::setStockList(const StockList& stocks) {
    stockList = stocks;
    buildStockIndex();
}

void IndexStorage::setTimeList(const std::vector<long long>& times) {
    timeList = times;
    buildTimeIndex();
}

void IndexStorage::setIndexList(const std::vector<std::string>& names) {
    indexList = names;
    buildIndexIndex();
    // One empty name means unnamed: {""} is unnamed, while {"a"}, {"", ""} and an empty list are
    // named.
    type = indexList.size() == 1 && indexList.front().empty() ? kUnnamedSeries : kNamedSeries;
}

void IndexStorage::clear() {
    varName.clear();
    varCode.clear();
    indexParam = RPCIndexDataParam();
    stockList.clear();
    timeList.clear();
    indexList.clear();
    storage.reset();
}

boost::shared_ptr<IndexStorage::Storage> IndexStorage::createStorage() {
    // Replaces any former block, which lives on for callers that still hold its pointer.
    storage = boost::make_shared<Storage>(stockSize(), timeSize(), indexSize(), type);
    return storage;
}

int IndexStorage::releaseStorage() {
    const bool hadBlock = storage != nullptr;
    storage.reset();
    return hadBlock ? 1 : 0;
}

float* IndexStorage::value(long long t, const std::string& stock, const std::string& index) {
    // The pointer returned below leads into the block and does not keep it alive.
    if (!storage) return nullptr;
    return storage->valueAt(positionOf(timeIndex, t), positionOf(stockIndex, stock),
                            positionOf(indexIndex, index));
}

void IndexStorage::buildStockIndex() {
    stockIndex = mapPositions(stockKeys(stockList));
}

void IndexStorage::buildTimeIndex() {
    timeIndex = mapPositions(timeList);
}

void IndexStorage::buildIndexIndex() {
    indexIndex = mapPositions(indexList);
}

// A stored data set has at least the unnamed series.
void IndexStorage::ensureSeries() {
    // Existing names are left alone. For an added empty name the map is rebuilt, so that `value`
    // can find it.
    if (!indexList.empty()) return;
    indexList.emplace_back();
    buildIndexIndex();
}

}  // namespace se
