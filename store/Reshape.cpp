// The members of IndexStorage that work on whole times, and that reshape the block.

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "store/IndexStorage.h"
#include "store/Positions.h"
#include "store/Ranking.h"

namespace se {
namespace {

using Storage = IndexStorage::Storage;

// A reshape builds a whole new data set and then takes it over, which must not fail halfway.
static_assert(std::is_nothrow_move_assignable_v<IndexStorage>);

// Fills a new, zeroed block from the old one. Each Origins needs an entry for every position of
// `to`: times {10, 30} that become {10, 20, 30} give {0, -1, 1}, so the middle time is skipped and
// stays zero. Old positions outside `from` are skipped too, since a list can be set without making
// a new block.
void copyKept(const Storage& from, Storage& to, const Origins& times, const Origins& stocks,
              const Origins& series) {
    for (std::size_t t = 0; t < to.timeCount; ++t) {
        if (!isWithin(times[t], from.timeCount)) continue;
        for (std::size_t s = 0; s < to.stockCount; ++s) {
            if (!isWithin(stocks[s], from.stockCount)) continue;
            for (std::size_t k = 0; k < to.indexCount; ++k) {
                if (!isWithin(series[k], from.indexCount)) continue;
                const std::size_t source = from.offset(times[t], stocks[s], series[k]);
                to.values[to.offset(t, s, k)] = from.values[source];
                to.ranks[to.offset(t, s, k)] = from.ranks[source];
            }
        }
    }
}

void rankAllTimes(Storage& block) {
    ColumnRanker ranker(block.stockCount);
    for (int t = 0; isWithin(t, block.timeCount); ++t) ranker.rankTime(block, t);
}

}  // namespace

void IndexStorage::getValue(long long t, std::map<std::string, float>& out,
                            const std::string& index) {
    out.clear();
    const int time = positionOf(timeIndex, t);
    const int series = positionOf(indexIndex, index);
    if (!storage || time == kNoPosition || series == kNoPosition) return;
    for (const auto& [key, stock] : stockIndex) {
        const float* stored = storage->valueAt(time, stock, series);
        // stockIndex is in key order as well, so each insertion at the end needs no search.
        out.emplace_hint(out.end(), key,
                         stored ? *stored : std::numeric_limits<float>::quiet_NaN());
    }
}

void IndexStorage::setValue(long long t, const std::map<std::string, float>& in,
                            const std::string& index) {
    if (!storage) return;
    // A new time brings a new block that fits the lists, while the present block may hold another
    // number of stocks. The ranker must match the block that it will rank.
    const bool isNewTime = positionOf(timeIndex, t) == kNoPosition;
    // Made first, so that running out of memory cannot leave new values with old ranks.
    ColumnRanker ranker(isNewTime ? stockSize() : storage->stockCount);
    if (isNewTime) {
        std::vector<long long> times = timeList;
        // Relies on ascending times: 20 goes between 10 and 30.
        times.insert(std::upper_bound(times.begin(), times.end(), t), t);
        resetTimeList(times);
    }
    if (positionOf(indexIndex, index) == kNoPosition) return;
    for (const auto& [key, given] : in) {
        if (float* stored = value(t, key, index)) *stored = given;
    }
    ranker.rankTime(*storage, positionOf(timeIndex, t));
}

void IndexStorage::resort(long long t) {
    if (!storage) return;
    ColumnRanker ranker(storage->stockCount);
    // An unknown time gives kNoPosition, which rankTime ignores.
    ranker.rankTime(*storage, positionOf(timeIndex, t));
}

void IndexStorage::resetTimeList(const std::vector<long long>& times) {
    // The copy shares the present block until createStorage gives it one of its own, so nothing
    // here changes this object before the final move.
    IndexStorage next = *this;
    next.setTimeList(times);
    next.createStorage();
    if (storage) {
        // Copied ranks stay right, because a rank compares the stocks within one time and series.
        copyKept(*storage, *next.storage, originsOf(times, timeIndex), allPositions(stockSize()),
                 allPositions(indexSize()));
    }
    *this = std::move(next);
}

void IndexStorage::resetIndexList(const std::set<std::string>& names) {
    IndexStorage next = *this;
    // The set's order becomes the order of the series: {"open", "close"} that become {"close",
    // "high", "open"} have the origins {1, -1, 0}.
    next.setIndexList({names.begin(), names.end()});
    next.createStorage();
    if (storage) {
        copyKept(*storage, *next.storage, allPositions(timeSize()), allPositions(stockSize()),
                 originsOf(names, indexIndex));
        // A new series is all zeros and thus one tie, so three stocks get the ranks 1, 2 and 3 by
        // position.
        rankAllTimes(*next.storage);
    }
    *this = std::move(next);
}

void IndexStorage::resetStockList(const std::set<std::string>& keys) {
    IndexStorage next = *this;
    // With an empty group the code alone is the key, so the keys still match those in stockIndex.
    next.setStockList({{"", {keys.begin(), keys.end()}}});
    next.createStorage();
    if (storage) {
        copyKept(*storage, *next.storage, allPositions(timeSize()), originsOf(keys, stockIndex),
                 allPositions(indexSize()));
        // Copied ranks still count the stocks that left: if the one ranked 1 goes, 2 and 3 must
        // become 1 and 2.
        rankAllTimes(*next.storage);
    }
    *this = std::move(next);
}

}  // namespace se
