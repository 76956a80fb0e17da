/*
 * Refreshes a stored data set against a changed list of days or stocks and checks which rows are
 * kept and which are computed afresh. The fixture stores known values with odd ranks, and
 * refresh() runs the facade and reads the result back from disk. An odd rank in the result shows
 * that a row was carried over without being ranked again. Later tests interrupt the run by a stop
 * or a failing file call.
 */
#include "tests/support/Client.h"

namespace {

const se::StockList kStocks = numberedStocks(2);

// "A" holds the times 20 and 30, with ranks that no ranking would give. Fresh values are above 100.
class IncrementalRefresh : public Client {
protected:
    IncrementalRefresh() {
        store({20, 30}, {1, 2, 4, 3}, {7, 8, 9, 6});
        quotes->days = {20, 30, 40};
        // A fresh value is 100 plus the time plus the number in the stock's code, so SH1 at 40
        // gives 141.
        serveRamp(100);
    }

    void store(const Times& times, const Floats& values, const Ranks& ranks) {
        facade.creatData("a");
        auto set = makeDataSet(path("A_Kelp"), kStocks, times, values);
        // This must come before save(), or the file would hold the computed ranks.
        std::copy(ranks.begin(), ranks.end(), set.getStorage()->ranks);
        EXPECT_EQ(set.save(), 0);
    }

    Table refresh(const se::StockList& stocks = kStocks) {
        facade.addRefreshData(requestFor({"a"}), stocks, record());
        EXPECT_EQ(reports.back(), progress(100));
        return stored("A");
    }

    const Table extended{kStocks, {20, 30, 40}, {1, 2, 4, 3, 140, 141}, {7, 8, 9, 6, 2, 1}};
};

TEST_F(IncrementalRefresh, StoredRowsStayWithTheirTimes) {
    EXPECT_EQ(refresh(), extended);
    // The previous refresh left 20, 30 and 40, so 10 and 25 are computed, 20 and 30 kept and 40
    // dropped.
    quotes->days = {10, 20, 25, 30};
    EXPECT_EQ(
        refresh(),
        (Table{kStocks, quotes->days, {110, 111, 1, 2, 125, 126, 4, 3}, {2, 1, 7, 8, 2, 1, 9, 6}}));
    quotes->days = {30};
    EXPECT_EQ(refresh(), (Table{kStocks, {30}, {4, 3}, {9, 6}}));
}

TEST_F(IncrementalRefresh, TheRowsOfARepeatedTimeKeepTheirOrder) {
    store({10, 20, 20}, {0, 0, 1, 2, 3, 4}, {1, 2, 2, 1, 2, 1});
    quotes->days = {20, 20};
    EXPECT_EQ(refresh().values, (Floats{1, 2, 3, 4}));
}

TEST_F(IncrementalRefresh, StoredValuesStayWithTheirStocksAndAreRankedAgain) {
    // BJ0 is new and the SH pair is swapped, so the row of 20 becomes 120, 2, 1 and its ranks 1,
    // 2, 3.
    const se::StockList stocks{{"BJ", {"0"}}, {"SH", {"1", "0"}}};
    EXPECT_EQ(refresh(stocks), (Table{stocks,
                                      {20, 30, 40},
                                      {120, 2, 1, 130, 3, 4, 140, 141, 140},
                                      {1, 2, 3, 1, 3, 2, 2, 1, 3}}));
}

TEST_F(IncrementalRefresh, WhatWasNeverRankedComesFromTheFormula) {
    // The cut leaves the pair for 20 usable, while 30 is computed again as 130, 131 instead of 4,
    // 3.
    write("A_Kelp/data", read("A_Kelp/data").substr(0, 23));
    EXPECT_EQ(refresh().values, (Floats{1, 2, 130, 131, 140, 141}));
    const Table fresh{kStocks, {20, 30, 40}, {120, 121, 130, 131, 140, 141}, {2, 1, 2, 1, 2, 1}};
    erase("A_Kelp/data");
    EXPECT_EQ(refresh(), fresh);
    write("A_Kelp/config", "{ broken");
    EXPECT_EQ(refresh(), fresh);
    refresh({});
    EXPECT_EQ(refresh(), fresh);
}

TEST_F(IncrementalRefresh, AStopLeavesEachDataSetAsItWasOrWhollyRefreshed) {
    write("UNLISTED_Kelp/config", read("A_Kelp/config"));
    const Tree before = tree();
    facade.addRefreshData(requestFor({"a", "new", "unlisted"}), kStocks, stopAt(99));
    EXPECT_EQ(tree(), before);

    standin::setTextConversion([&](std::string& file) {
        // The stop arrives during A's save, which still completes and is reported as 100, whereas
        // "new" gets no catalogue entry.
        if (file == path("A_Kelp/data.tmp")) facade.stopGenerateIndexData("during the save");
    });
    facade.addRefreshData(requestFor({"a", "new"}), kStocks, record());
    EXPECT_EQ(reports.back(), progress(100));
    EXPECT_EQ(stored("A"), extended);
    EXPECT_EQ(read(kCatalogue), "A\r\n");
}

TEST_F(IncrementalRefresh, SoDoesAFailureOfAnyFileCall) {
    const Tree before = tree();
    const auto run = [&] { facade.addRefreshData(requestFor({"a"}), kStocks, record()); };
    std::set<Report> endings;
    for (int n = 0; failFileCall(n, run); ++n) {
        endings.insert(reports.back());
        EXPECT_TRUE(reports.back() == progress(100) ? stored("A") == extended : tree() == before)
            << n;
        // A completed refresh would leave the next round nothing to compute, so it starts from the
        // old files again.
        restore(before);
    }
    EXPECT_EQ(endings, (std::set{failure("a"), progress(100)}));
}

TEST_F(IncrementalRefresh, SeveralSeriesAreRefused) {
    ASSERT_EQ(makeDataSet(path("A_Kelp"), kStocks, {20}, {1, 2, 3, 4}, {"x", "y"}).save(), 0);
    const Table before = stored("A");
    facade.addRefreshData(requestFor({"a", "b"}), kStocks, record());
    // The failure of "a" is the last report, although "b" was still computed and stored.
    EXPECT_EQ(reports.back(), failure("a"));
    EXPECT_EQ(stored("A"), before);
    EXPECT_EQ(stored("B").times, quotes->days);
}

}  // namespace
