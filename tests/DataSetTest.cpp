/*
 * Checks a data set in memory: how a time, a stock key and a series name lead to one element, and
 * what happens to values and ranks when the lists change. The set functions replace a list and
 * leave the block alone, while the reset functions build a new block and carry over what still has
 * a place. Copies share one block until one of them releases or rebuilds it.
 */
#include <cmath>

#include "tests/support/Sandbox.h"

namespace {

using se::IndexStorage;
using ValueMap = std::map<std::string, float>;

// Two times of three stocks with two series.
IndexStorage sample() {
    // The stocks are ordered by market, so the rows run SH9, SH2, SZ1 although SZ is given first.
    // Elements go by time, stock and series: time 200, SZ1, series a is element 1 * 6 + 2 * 2 + 0
    // = 10.
    return makeDataSet("", {{"SZ", {"1"}}, {"SH", {"9", "2"}}}, {100, 200},
                       {1, 6, 2, 5, 3, 4, 30, 40, 20, 50, 10, 60}, {"a", "b"});
}

TEST(DataSet, KeysLeadToTheirElement) {
    IndexStorage set = sample();
    EXPECT_EQ(*set.value(100, "SH9", "b"), 6);
    EXPECT_EQ(*set.value(200, "SZ1", "a"), 10);
    EXPECT_EQ(set.value(150, "SH9", "a"), nullptr);
    EXPECT_EQ(set.value(100, "9", "a"), nullptr);
    EXPECT_EQ(set.value(100, "SH9", ""), nullptr);

    // The list now names four stocks but the block still holds three, so SH1 leads to position 2
    // and SH4 to position 3, which has no element.
    set.setStockList({{"SH", {"1", "2", "1", "4"}}});
    EXPECT_EQ(*set.value(100, "SH1", "a"), 3) << "a repeated key means its last position";
    EXPECT_EQ(set.value(100, "SH4", "a"), nullptr) << "beyond the block";
}

TEST(DataSet, CopiesShareTheBlockUntilOneLetsGo) {
    IndexStorage set = sample();
    IndexStorage copy = set;
    *copy.value(100, "SH9", "a") = 77;
    copy.clear();
    EXPECT_EQ(copy.value(100, "SH9", "a"), nullptr);
    EXPECT_EQ(copy.stockSize() + copy.timeSize() + copy.indexSize(), 0U);
    EXPECT_EQ(copy.getType(), 1);
    EXPECT_EQ(*set.value(100, "SH9", "a"), 77);
    EXPECT_EQ(set.releaseStorage(), 1);
    EXPECT_EQ(set.releaseStorage(), 0);
}

TEST(DataSet, TypeIsZeroOnlyForTheOneUnnamedSeries) {
    IndexStorage set("");
    for (const Strings& series : std::vector<Strings>{{}, {""}, {"a"}, {"", ""}}) {
        set.setIndexList(series);
        EXPECT_EQ(set.getType(), series == Strings{""} ? 0 : 1);
    }
}

TEST(DataSet, OverflowingDimensionsThrow) {
    // The product 2^32 * 2^32 wraps to 0 in 64 bits, and 2^63 elements of 4 bytes wrap as well;
    // unchecked, either would yield a tiny block. With a zero dimension the block is just empty.
    EXPECT_THROW(IndexStorage::Storage(1ULL << 32, 1ULL << 32, 1, 0), std::bad_alloc);
    EXPECT_THROW(IndexStorage::Storage(1, 2, 1ULL << 62, 0), std::bad_alloc);
    EXPECT_EQ(IndexStorage::Storage(1ULL << 32, 1ULL << 32, 0, 0).valueAt(0, 0, 0), nullptr);
}

TEST(DataSet, GetValueGivesOneEntryPerStockOrNone) {
    IndexStorage set = sample();
    ValueMap out{{"stale", 1}};
    set.getValue(200, out, "b");
    EXPECT_EQ(out, (ValueMap{{"SH9", 40}, {"SH2", 50}, {"SZ1", 60}}));
    set.getValue(150, out, "b");
    EXPECT_TRUE(out.empty());
    set.getValue(200, out, "c");
    EXPECT_TRUE(out.empty());

    set.setStockList(numberedStocks(4));
    set.getValue(200, out, "b");
    EXPECT_TRUE(std::isnan(out.at("SH3")));
}

TEST(DataSet, SetValueInsertsItsTimeAndRanksIt) {
    IndexStorage set = sample();
    // The new row at 150 starts as zeros, and equal values rank by position, so series a gets 1,
    // 2, 3 there. An unknown stock is skipped. An unknown series still inserts time 300, but its
    // row is not ranked.
    set.setValue(150, {{"SZ1", 7}, {"unknown", 8}}, "b");
    set.setValue(100, {{"SH9", 9}}, "a");
    set.setValue(300, {{"SH9", 9}}, "unknown");
    EXPECT_EQ(Table::of(set),
              (Table{set.getStockList(),
                     {100, 150, 200, 300},
                     {9, 6, 2, 5, 3, 4, 0, 0, 0, 0, 0, 7, 30, 40, 20, 50, 10, 60, 0, 0, 0, 0, 0, 0},
                     {1, 1, 3, 2, 2, 3, 1, 2, 2, 3, 3, 1, 1, 3, 2, 2, 3, 1, 0, 0, 0, 0, 0, 0}}));

    set.releaseStorage();
    set.setValue(400, {}, "a");
    EXPECT_EQ(set.timeSize(), 4U);
}

TEST(DataSet, ResetTimeListCarriesValuesAndRanksByTime) {
    IndexStorage set = sample();
    // No ranking would give 99, so finding it again shows that ranks are copied with their time
    // and not computed anew.
    set.getStorage()->ranks[6] = 99;
    set.resetTimeList({200, 50, 200});
    EXPECT_EQ(Table::of(set).values,
              (Floats{30, 40, 20, 50, 10, 60, 0, 0, 0, 0, 0, 0, 30, 40, 20, 50, 10, 60}));
    EXPECT_EQ(Table::of(set).ranks,
              (Ranks{99, 3, 2, 2, 3, 1, 0, 0, 0, 0, 0, 0, 99, 3, 2, 2, 3, 1}));
}

TEST(DataSet, ResetIndexListCarriesValuesBySeriesAndRanksAgain) {
    IndexStorage set = sample();
    set.resetIndexList({"c", "b"});
    EXPECT_EQ(set.getIndexList(), (Strings{"b", "c"}));
    EXPECT_EQ(Table::of(set).values, (Floats{6, 0, 5, 0, 4, 0, 40, 0, 50, 0, 60, 0}));
    EXPECT_EQ(Table::of(set).ranks, (Ranks{1, 1, 2, 2, 3, 3, 3, 1, 2, 2, 1, 3}));
    set.resetIndexList({""});
    EXPECT_EQ(set.getType(), 0);
}

TEST(DataSet, ResetStockListCarriesValuesByKeyAndRanksAgain) {
    IndexStorage set = sample();
    const IndexStorage copy = set;
    // The names are whole keys, so "2" does not match SH2 and its row becomes zero.
    set.resetStockList({"SZ1", "SH9", "2"});
    EXPECT_EQ(Table::of(set), (Table{{{"", {"2", "SH9", "SZ1"}}},
                                     {100, 200},
                                     {0, 0, 1, 6, 3, 4, 0, 0, 30, 40, 10, 60},
                                     {3, 3, 2, 1, 1, 2, 3, 3, 1, 2, 2, 1}}));
    EXPECT_EQ(Table::of(copy), Table::of(sample()));
}

TEST(DataSet, ReshapingCopiesOnlyWhatTheOldBlockHolds) {
    IndexStorage set = sample();
    // The lists now promise 3 times, 4 stocks and 3 series, while the block holds 2, 3 and 2. The
    // rebuild must stop at the block's own dimensions in each direction and fill the rest with
    // zeros.
    set.setStockList(numberedStocks(4));
    set.setTimeList({100, 200, 300});
    set.setIndexList({"a", "b", "c"});
    set.resetTimeList({200, 300});
    Floats expected{30, 40, 0, 20, 50, 0, 10, 60, 0};
    expected.resize(24);
    EXPECT_EQ(Table::of(set).values, expected);

    set.releaseStorage();
    set.resetStockList({"X"});
    EXPECT_EQ(Table::of(set).ranks, Ranks(6, 0));
}

}  // namespace
