#include "store/Ranking.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "store/Positions.h"

namespace se {
namespace {

static_assert(std::numeric_limits<float>::is_iec559);

constexpr float kInfinity = std::numeric_limits<float>::infinity();

template <class To, class From>
To bitCast(From from) {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Turns a float's bits into an integer that ascends as the float descends, and back again:
// negative floats are in that order already, and the others need their magnitude inverted.
std::uint32_t flipOrder(std::uint32_t bits) {
    const std::uint32_t onesIfPositive = (bits >> 31) - 1;
    return bits ^ (onesIfPositive >> 1);
}

std::uint32_t keyOf(float value) {
    return flipOrder(bitCast<std::uint32_t>(std::isfinite(value) ? value : -kInfinity));
}

float valueOf(std::uint32_t key) {
    return bitCast<float>(flipOrder(key));
}

}  // namespace

ColumnRanker::ColumnRanker(std::size_t stocks)
    : stockCount(stocks), items(stocks), spare(stocks), runOf(stocks), lastRank(stocks) {}

void ColumnRanker::rankTime(IndexStorage::Storage& block, int t) noexcept {
    if (!isWithin(t, block.timeCount) || stockCount == 0) return;
    for (std::size_t k = 0; k < block.indexCount; ++k) {
        const std::size_t column = block.offset(t, 0, k);
        rankColumn(block.values + column, block.ranks + column, block.indexCount);
    }
}

void ColumnRanker::rankColumn(const float* values, short* ranks, std::size_t stride) noexcept {
    if (stockCount > kMaxRankedStocks) {
        for (std::size_t s = 0; s < stockCount; ++s) ranks[s * stride] = kUnranked;
        return;
    }

    // Nearness is not transitive, so it cannot be the sort's order: sort exactly, then settle ties.
    for (std::uint32_t s = 0; s < stockCount; ++s) items[s] = {keyOf(values[s * stride]), s};
    sortItems();

    // Values that are not finite have all become -infinity, so they form the last run.
    float runValue = kInfinity;
    std::uint16_t runStart = 0;
    const auto count = static_cast<std::uint16_t>(stockCount);
    for (std::uint16_t place = 0; place < count; ++place) {
        const float value = valueOf(items[place].key);
        if (runValue > value && runValue - value > static_cast<float>(kValueTolerance)) {
            runValue = value;
            runStart = place;
        }
        runOf[items[place].position] = runStart;
        lastRank[place] = place;
    }

    // Visiting the stocks in position order hands out each run's ranks in that order.
    for (std::size_t s = 0; s < stockCount; ++s) {
        ranks[s * stride] = static_cast<short>(++lastRank[runOf[s]]);
    }
}

// A radix sort, lowest digit first: it has no comparisons to mispredict.
void ColumnRanker::sortItems() noexcept {
    constexpr unsigned kDigitBits = 8;
    constexpr unsigned kDigits = 4;
    constexpr unsigned kRadix = 1U << kDigitBits;
    const auto digitOf = [](RankItem item, unsigned digit) {
        return (item.key >> (digit * kDigitBits)) % kRadix;
    };

    std::array<std::array<std::uint32_t, kRadix>, kDigits> counts{};
    for (const RankItem item : items) {
        for (unsigned digit = 0; digit < kDigits; ++digit) ++counts[digit][digitOf(item, digit)];
    }
    for (unsigned digit = 0; digit < kDigits; ++digit) {
        auto& next = counts[digit];
        std::uint32_t start = 0;
        for (std::uint32_t& count : next) start += std::exchange(count, start);
        for (const RankItem item : items) spare[next[digitOf(item, digit)]++] = item;
        items.swap(spare);
    }
}

}  // namespace se
