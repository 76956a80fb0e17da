/*
 * Answers queries for values and ranks from slices in memory, one slice for each cached time. A
 * query turns the time into an entry and the names into positions, and reads the arrays at stock
 * position times number of series plus series position. Since the lists define that layout,
 * replacing one drops the slices, so the lists are set before the first insertion. The last entry
 * and the last stock position are remembered between queries, and whatever changes the entries or
 * the stock list must reset them.
 */
#include "store/TimeCache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "store/Arrays.h"
#include "store/Positions.h"
#include "store/Ranking.h"

using se::kNoPosition;

namespace {

constexpr long long kBeforeFirstTime = -1;

template <class T>
std::unique_ptr<T[]> copyOf(const std::unique_ptr<T[]>& array, std::size_t count) {
    return array ? se::copyArray(array.get(), count) : nullptr;
}

// Zero is not normal for std::isnormal, so it is let through explicitly. The tolerance counts
// values just below the threshold: 0.999995 reaches 1, as the difference of about 0.000005 is
// under 0.00001.
bool reaches(float value, float threshold) {
    if (value != 0 && !std::isnormal(value)) return false;
    return value > threshold || std::abs(double{threshold} - double{value}) <= se::kValueTolerance;
}

}  // namespace

TimeCache::TimeCache(std::string dataName) : name(std::move(dataName)) {}

// The remembered lookup is not copied, because `lastEntry` points into the entries of the other
// object. The lists are copied before the body runs, which `sliceSize` relies on.
TimeCache::TimeCache(const TimeCache& other)
    : name(other.name),
      stockLst(other.stockLst),
      indexLst(other.indexLst),
      timeLst(other.timeLst),
      stockPos(other.stockPos),
      indexPos(other.indexPos) {
    for (const auto& [time, entry] : other.entries) {
        CacheEntry& copy = entries[time];
        copy.values = copyOf(entry.values, sliceSize());
        copy.ranks = copyOf(entry.ranks, sliceSize());
    }
}

TimeCache& TimeCache::operator=(const TimeCache& other) {
    if (this == &other) return *this;
    // All copying is done here, so if it throws, this object is still unchanged. The swaps then
    // hand the old contents to `copy`, which frees them on return.
    TimeCache copy(other);
    name.swap(copy.name);
    stockLst.swap(copy.stockLst);
    indexLst.swap(copy.indexLst);
    timeLst.swap(copy.timeLst);
    entries.swap(copy.entries);
    stockPos.swap(copy.stockPos);
    indexPos.swap(copy.indexPos);
    // Both refer to the contents that were just swapped out.
    lastStockPos = kNoPosition;
    lastEntry = nullptr;
    return *this;
}

TimeCache::~TimeCache() = default;

void TimeCache::setStockLst(const std::vector<std::string>& list) {
    replaceList(stockLst, stockPos, list);
}

void TimeCache::setIndexLst(const std::vector<std::string>& list) {
    replaceList(indexLst, indexPos, list);
}

int TimeCache::getStockPos(const std::string& stock) {
    return se::positionOf(stockPos, stock);
}

int TimeCache::getIndexPos(const std::string& index) {
    return se::positionOf(indexPos, index);
}

int TimeCache::getStocksSize() {
    return static_cast<int>(stockLst.size()) + 1;
}

void TimeCache::insertCache(long long t, float* values, short* ranks, int /*count*/) {
    // Checked before the arrays are wrapped, or a duplicate time would free arrays that still
    // belong to the caller.
    if (entries.count(t) != 0) return;
    CacheEntry entry{std::unique_ptr<float[]>(values), std::unique_ptr<short[]>(ranks)};
    timeLst.push_back(t);
    try {
        entries.emplace(t, std::move(entry));
    } catch (...) {
        // Otherwise the list would name a time that has no entry.
        timeLst.pop_back();
        throw;
    }
}

void TimeCache::getTimeLst(std::vector<long long>& out) {
    out = timeLst;
}

// Halves the range until `low` and `high` are neighbours. With times 10, 20, 30 and t = 25, the
// middle 20 becomes `low`, 30 is not t, and the result is 20. The two checks before the search
// keep t between the first and the last time.
long long TimeCache::getDBTime(long long t) {
    if (timeLst.empty()) return t;
    if (t < timeLst.front()) return kBeforeFirstTime;
    if (t > timeLst.back()) return timeLst.back();
    // Not std::upper_bound, which is undefined for times that were inserted out of order.
    std::size_t low = 0;
    std::size_t high = timeLst.size() - 1;
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (timeLst[middle] == t) return t;
        (timeLst[middle] < t ? low : high) = middle;
    }
    return timeLst[high] == t ? t : timeLst[low];
}

float TimeCache::getStockValue(long long t, const std::string& stock, const std::string& index) {
    const float* values = entryAt(t).values.get();
    const int s = rememberedStockPos(stock);
    const int k = getIndexPos(index);
    if (!values || s == kNoPosition || k == kNoPosition) return 0;
    return values[element(s, k)];
}

int TimeCache::getStockRank(long long t, const std::string& stock, const std::string& index) {
    const short* ranks = entryAt(t).ranks.get();
    const int s = getStockPos(stock);
    const int k = getIndexPos(index);
    if (!ranks || s == kNoPosition || k == kNoPosition) return getStocksSize();
    return ranks[element(s, k)];
}

double TimeCache::getRankToValue(long long t, int rank, const std::string& index) {
    const CacheEntry& entry = entryAt(t);
    const int k = getIndexPos(index);
    if (!entry.values || !entry.ranks || k == kNoPosition) return 0;
    for (std::size_t s = 0; s < stockLst.size(); ++s) {
        if (entry.ranks[element(s, k)] == rank) return entry.values[element(s, k)];
    }
    return 0;
}

int TimeCache::getBiggerStockNum(long long t, double x, const std::string& index) {
    const float* values = entryAt(t).values.get();
    const int k = getIndexPos(index);
    if (!values || k == kNoPosition) return 0;
    int count = 0;
    for (std::size_t s = 0; s < stockLst.size(); ++s) {
        // Narrowing x rounds it in the same way as the stored values.
        if (reaches(values[element(s, k)], static_cast<float>(x))) ++count;
    }
    return count;
}

void TimeCache::getExtendShowData(const long long& t, std::vector<std::string>& stocks,
                                  std::vector<std::string>& indexes, std::vector<float>& values,
                                  std::vector<short>& ranks) {
    stocks = stockLst;
    indexes = indexLst;
    const CacheEntry& entry = entryAt(t);
    if (!entry.values || !entry.ranks) return;
    values.assign(entry.values.get(), entry.values.get() + sliceSize());
    ranks.assign(entry.ranks.get(), entry.ranks.get() + sliceSize());
}

void TimeCache::cleanCache() {
    entries.clear();
    lastEntry = nullptr;
}

void TimeCache::replaceList(std::vector<std::string>& list, Positions& positions,
                            std::vector<std::string> replacement) {
    // Mapped before `replacement` is moved from, and before the list or the slices change.
    positions = se::mapPositions<std::string, Positions>(replacement);
    list = std::move(replacement);
    // Times without any slice left, as after `cleanCache`, outlive a new list.
    if (!entries.empty()) timeLst.clear();
    cleanCache();
    lastStockPos = kNoPosition;
}

// An entry without arrays if the time is not cached.
const TimeCache::CacheEntry& TimeCache::entryAt(long long t) {
    static const CacheEntry missing;
    // The pointer survives later insertions, since boost::unordered_map does not move its elements
    // when it rehashes. A miss is not remembered, so a time that is inserted afterwards is found.
    if (lastEntry && lastTime == t) return *lastEntry;
    const auto found = entries.find(t);
    if (found == entries.end()) return missing;
    lastTime = t;
    lastEntry = &found->second;
    return *lastEntry;
}

// Remembers the position and not a copy of the key, so that a query never allocates.
int TimeCache::rememberedStockPos(const std::string& stock) {
    // Comparing with the list confirms the remembered position without hashing the key. After a
    // miss there is no position to compare, and the map is asked again.
    if (lastStockPos == kNoPosition || stockLst[lastStockPos] != stock) {
        lastStockPos = getStockPos(stock);
    }
    return lastStockPos;
}
