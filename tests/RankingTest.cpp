/*
 * Checks how a column of values is ranked: largest first, values within about 1e-5 tied by
 * position, non-finite ones last. rank() takes the ranks from a real data set with a single time,
 * while rankPlainly() works them out by sorting, so the two can be compared on random columns.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <random>

#include "tests/support/Sandbox.h"

namespace {

Ranks rank(const Floats& column) {
    return Table::of(makeDataSet("", numberedStocks(column.size()), {0}, column)).ranks;
}

// The rule, the slow and obvious way.
Ranks rankPlainly(const Floats& column) {
    std::vector<std::size_t> order(column.size());
    std::iota(order.begin(), order.end(), 0);
    // NaN must stay out of the sort, which needs a strict weak order. Being stable, the partition
    // also leaves the non-finite values in order of position.
    const auto finiteEnd = std::stable_partition(order.begin(), order.end(),
                                                 [&](auto s) { return std::isfinite(column[s]); });
    std::sort(order.begin(), finiteEnd, [&](auto a, auto b) { return column[a] > column[b]; });
    for (auto run = order.begin(); run != finiteEnd;) {
        const float first = column[*run];
        // A run is measured from its largest value, not from neighbour to neighbour. For 0, 8e-6
        // and 16e-6, the run from 16e-6 takes in 8e-6 but not 0, which gives the ranks 3, 1, 2.
        const auto next =
            std::find_if(run, finiteEnd, [&](auto s) { return double{first - column[s]} > 1e-5; });
        std::sort(run, next);
        run = next;
    }
    Ranks ranks(column.size());
    for (std::size_t i = 0; i < order.size(); ++i) ranks[order[i]] = static_cast<short>(i + 1);
    return ranks;
}

TEST(Ranking, LargestFirstTiesByPositionNonFiniteLast) {
    const std::vector<std::pair<Floats, Ranks>> cases = {
        {{}, {}},
        {{kNaN}, {1}},
        {{-1, 3, -2, 0}, {3, 1, 4, 2}},
        {{5, 5, 5}, {1, 2, 3}},
        {{-0.0F, 0, -FLT_TRUE_MIN, FLT_TRUE_MIN}, {1, 2, 3, 4}},
        {{1, 1.000009F}, {1, 2}},
        {{1, 1.00002F}, {2, 1}},
        {{0, 1e-5F}, {1, 2}},
        {{0, std::nextafter(1e-5F, 1.0F)}, {2, 1}},
        {{0, 0.000008F, 0.000016F}, {3, 1, 2}},
        {{-kInf, kNaN, -FLT_MAX, kInf, FLT_MAX, -kNaN}, {3, 4, 2, 5, 1, 6}},
    };
    for (const auto& [column, expected] : cases) {
        EXPECT_EQ(rank(column), expected) << testing::PrintToString(column);
    }
}

TEST(Ranking, AgreesWithThePlainRuleAtEveryDensity) {
    std::mt19937 random(1);
    for (const float mean : {0.0F, -1.0F, 100.0F}) {
        // The spreads go from columns where nearly everything ties to columns where ties are rare.
        for (const float deviation : {1e-6F, 1e-4F, 0.02F, 10.0F, 1e30F}) {
            std::normal_distribution<float> normal(mean, deviation);
            Floats column(5000);
            for (float& value : column) value = normal(random);
            for (const float odd : {kNaN, kInf, -kInf, 0.0F}) {
                for (int i = 0; i < 20; ++i) column[random() % column.size()] = odd;
            }
            EXPECT_EQ(rank(column), rankPlainly(column)) << mean << " +- " << deviation;
        }
    }
}

TEST(Ranking, AColumnTooLongForItsRanksIsLeftUnranked) {
    Floats column(32'767);
    std::iota(column.begin(), column.end(), 0.0F);
    EXPECT_EQ(rank(column), rankPlainly(column));
    // 32,767 is the largest short, so with one value more the ranks stay 0.
    column.push_back(1);
    EXPECT_EQ(rank(column), Ranks(column.size(), 0));
}

TEST(Ranking, ResortTouchesEverySeriesOfOneTimeOnly) {
    auto set = makeDataSet("", numberedStocks(2), {1, 2}, {1, 2, 3, 4, 5, 8, 7, 6}, {"a", "b"});
    std::fill_n(set.getStorage()->ranks, 8, 0);
    // Time 3 is now listed but has no values, and 4 is not listed; resorting them must change
    // nothing.
    set.setTimeList({1, 2, 3});
    for (const long long time : {2, 3, 4}) set.resort(time);
    EXPECT_EQ(Table::of(set).ranks, (Ranks{0, 0, 0, 0, 2, 1, 1, 2}));
}

}  // namespace
