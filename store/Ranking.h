#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/IndexStorage.h"

namespace se {

/// Ranks are stored in 16 bits.
constexpr std::size_t kMaxRankedStocks = 32'767;

constexpr short kUnranked = 0;

/// Values no further apart than this count as equal.
constexpr double kValueTolerance = 1e-5;

/// The ranking rule, with the working memory for columns of one length.
///
/// The largest value gets rank 1. Going down, the values within the tolerance of a run's first
/// value join that run, and a run is ranked by stock position. NaN and both infinities come last,
/// also by position. A column of more than kMaxRankedStocks is left unranked.
class ColumnRanker {
public:
    explicit ColumnRanker(std::size_t stocks);

    /// Ranks every series of a time position, if the block has it. The block must have as many
    /// stocks as the ranker was made for.
    void rankTime(IndexStorage::Storage& block, int t) noexcept;

private:
    struct RankItem {
        std::uint32_t key;  // Ascends as the value descends.
        std::uint32_t position;
    };

    void rankColumn(const float* values, short* ranks, std::size_t stride) noexcept;
    void sortItems() noexcept;

    std::size_t stockCount;
    std::vector<RankItem> items;
    std::vector<RankItem> spare;
    std::vector<std::uint16_t> runOf;     // By stock: the place at which its run starts.
    std::vector<std::uint16_t> lastRank;  // By start of a run: the rank that it last gave out.
};

}  // namespace se
