/*
 * Checks a cache that holds one slice of values and ranks per time and answers by time, stock and
 * series. Several tests start from the same small cache of two stocks and two series, and then
 * look up, copy, clean or resize it. The name lists are set before slices go in, because they give
 * each number in a slice its meaning, and a new stock list drops the slices already held.
 */
#include "store/TimeCache.h"

#include "tests/support/Sandbox.h"

namespace {

// The cache takes over plain arrays, so the numbers are copied to the heap and released to it.
// Empty vectors give arrays of length zero, not null pointers.
void insert(TimeCache& cache, long long time, const Floats& values, const Ranks& ranks) {
    auto valueArray = std::make_unique<float[]>(values.size());
    auto rankArray = std::make_unique<short[]>(ranks.size());
    std::copy(values.begin(), values.end(), valueArray.get());
    std::copy(ranks.begin(), ranks.end(), rankArray.get());
    cache.insertCache(time, valueArray.release(), rankArray.release(), 0);
}

// A slice runs stock by stock, with the series side by side: at 100, "A" has x = 1 and y = 2, and
// "B" has x = 3 and y = 4. The ranks lie in the same order.
TimeCache sample() {
    TimeCache cache("sample");
    cache.setStockLst({"A", "B"});
    cache.setIndexLst({"x", "y"});
    insert(cache, 100, {1, 2, 3, 4}, {2, 0, 1, 0});
    insert(cache, 200, {8, 7, 6, 5}, {1, 1, 2, 2});
    return cache;
}

Times timesOf(TimeCache& cache) {
    // The -1 would show up in a comparison if the call added to the list or left it alone.
    Times times{-1};
    cache.getTimeLst(times);
    return times;
}

TEST(TimeCache, AnswersHitsAndMissesInAnyOrder) {
    TimeCache cache = sample();
    // A miss has the value 0 and a rank one past the number of stocks, here 3 for two stocks.
    const std::vector<std::tuple<long long, std::string, std::string, float, int>> cases = {
        {0, "A", "x", 0, 3},   {100, "", "x", 0, 3},  {100, "A", "x", 1, 2}, {200, "A", "y", 7, 1},
        {200, "B", "x", 6, 2}, {150, "B", "x", 0, 3}, {200, "C", "x", 0, 3}, {200, "B", "", 0, 3},
    };
    for (const auto& [time, stock, series, value, rank] : cases) {
        EXPECT_EQ(cache.getStockValue(time, stock, series), value) << time << stock << series;
        EXPECT_EQ(cache.getStockRank(time, stock, series), rank) << time << stock << series;
    }
    EXPECT_EQ(cache.getStocksSize(), 3);
    EXPECT_EQ(cache.getRankToValue(200, 2, "y"), 5);
    EXPECT_EQ(cache.getRankToValue(100, 0, "y"), 2) << "the first of two holders";
    // Cut down to a short, 65,537 would become 1, the rank of "B", and the answer would be 3.
    EXPECT_EQ(cache.getRankToValue(100, 65'537, "x"), 0);
    EXPECT_EQ(cache.getRankToValue(150, 1, "x"), 0);
}

TEST(TimeCache, SnapsDownToACachedTime) {
    TimeCache cache("snap");
    // An empty cache gives the time back unchanged, unlike a filled one asked for a time before
    // its first, which answers -1.
    EXPECT_EQ(cache.getDBTime(42), 42);
    for (const long long last : {10, 20, 30, 40, 50}) {
        insert(cache, last, {}, {});
        for (long long t = 9; t < 62; ++t) {
            // With 10, 20 and 30 cached, 25 goes down to 20 and 47 to 30, the last one there is.
            EXPECT_EQ(cache.getDBTime(t), t < 10 ? -1 : std::min(t / 10 * 10, last));
        }
    }
}

TEST(TimeCache, CountsOrdinaryValuesThatReachTheThreshold) {
    TimeCache cache("threshold");
    cache.setStockLst(Strings(8));
    cache.setIndexLst({""});
    // At threshold 1 the second value still counts and the third doesn't, so the tolerance lies
    // between 0.000005 and 0.00002. At 0 the count is 4: the first three and just one of 0 and the
    // subnormal 1e-40. Infinity and NaN stay out throughout.
    insert(cache, 1, {2, 0.999995F, 0.99998F, 0, 1e-40F, kInf, kNaN, -1}, Ranks(8));
    EXPECT_EQ(cache.getBiggerStockNum(1, 1, ""), 2);
    EXPECT_EQ(cache.getBiggerStockNum(1, 0, ""), 4);
    EXPECT_EQ(cache.getBiggerStockNum(1, -1e300, ""), 5);
    EXPECT_EQ(cache.getBiggerStockNum(1, 0, "other"), 0);
    EXPECT_EQ(cache.getStockPos(""), 7) << "a repeated key means its last position";
    // A time may be cached without arrays, and counting there must give 0 and not read through a
    // null pointer.
    cache.insertCache(2, nullptr, nullptr, 0);
    EXPECT_EQ(cache.getBiggerStockNum(2, 0, ""), 0);
}

TEST(TimeCache, CrossSectionOfAMissLeavesTheNumbersAlone) {
    TimeCache cache = sample();
    Strings stocks;
    Strings series;
    // The 9s are markers: a miss fills in the names but leaves the markers, and a hit replaces
    // them instead of adding to them.
    Floats values{9};
    Ranks ranks{9};
    cache.getExtendShowData(150, stocks, series, values, ranks);
    EXPECT_EQ(std::tie(stocks, series, values, ranks),
              std::tuple(Strings{"A", "B"}, Strings{"x", "y"}, Floats{9}, Ranks{9}));
    cache.getExtendShowData(200, stocks, series, values, ranks);
    EXPECT_EQ(std::tie(values, ranks), std::tuple(Floats{8, 7, 6, 5}, Ranks{1, 1, 2, 2}));
}

TEST(TimeCache, ACachedTimeIsNotReplaced) {
    TimeCache cache = sample();
    // These arrays are on the stack, so the test also relies on a refused insert not freeing them.
    std::array<float, 4> values{};
    std::array<short, 4> ranks{};
    cache.insertCache(100, values.data(), ranks.data(), 4);
    EXPECT_EQ(cache.getStockValue(100, "A", "x"), 1);
    EXPECT_EQ(timesOf(cache), (Times{100, 200}));
}

TEST(TimeCache, CopiesOutliveTheirSource) {
    TimeCache source = sample();
    TimeCache assigned = sample();
    // Now the source has a time that the other cache lacks, so the assignment below has to replace
    // contents that differ.
    insert(source, 300, {1, 1, 1, 1}, {1, 1, 2, 2});
    ASSERT_EQ(source.getStockRank(100, "B", "x"), assigned.getStockRank(100, "B", "x"));
    TimeCache copied = source;
    assigned = source;
    // Cleaning drops the numbers but keeps the list of times. Copies that shared the source's
    // arrays would lose theirs here.
    source.cleanCache();
    EXPECT_EQ(source.getStockRank(100, "B", "x"), 3);
    EXPECT_EQ(timesOf(source), (Times{100, 200, 300}));
    for (TimeCache* copy : {&copied, &assigned}) {
        EXPECT_EQ(copy->getStockRank(100, "B", "x"), 1);
        EXPECT_EQ(copy->getStockValue(300, "B", "y"), 1);
    }
}

TEST(TimeCache, ANewListDropsTheSlicesThatNoLongerFit) {
    TimeCache cache = sample();
    // This lookup finds "B" in second place. After the list changes it is first, so a remembered
    // position would give a wrong answer below.
    ASSERT_EQ(cache.getStockValue(100, "B", "x"), 3);
    cache.setStockLst({"B"});
    EXPECT_EQ(timesOf(cache), Times{});
    EXPECT_EQ(cache.getStockRank(100, "B", "x"), 2);
    insert(cache, 100, {5, 6}, {1, 1});
    EXPECT_EQ(cache.getStockValue(100, "B", "x"), 5);
    cache.setIndexLst({"x", "y", "z"});
    // The slice was stored for two series and has no third number, so the lookup must not read
    // past its end.
    EXPECT_EQ(cache.getStockValue(100, "B", "z"), 0);
}

}  // namespace
