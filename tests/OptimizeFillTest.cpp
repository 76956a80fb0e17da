/*
 * Stores the results of a parameter sweep as a data set whose time axis is the range of parameter
 * values. over() builds a request with one range and one name, and fill() sends it with a number
 * of stocks and the results. Requests that cannot be carried out report a failure, whereas
 * ambiguous ones draw no report.
 */
#include <cmath>

#include "tests/support/Client.h"

namespace {

class OptimizeFill : public Client {
protected:
    static se::RPCArguOptParam over(double start, double end, double step) {
        return {"n", {{"n", {{"w5", start, end, step}}}}, {"Ma"}};
    }

    void fill(const se::RPCArguOptParam& request, std::size_t stocks = 1,
              const se::OptimizeResults& results = {}) {
        facade.generateOptimizeData(request, numberedStocks(stocks), results, record());
    }
};

TEST_F(OptimizeFill, StoresEachResultAndItsRunningSumRanked) {
    // The axis is 1, 2, 3. SH0 has no entry for 2, which gives infinity there and in its sum from
    // then on. SH2's entries for 0 and 4 lie off the axis, so its sums are 12, 7, 3. SH3 lists 2
    // without a value and holds 0 from there. SZ0 is not among the four stocks.
    fill(over(1, 3, 1), 4,
         {{"SH0", {{1, 3}, {10, 20}}},
          {"SH2", {{0, 1, 2, 3, 4}, {99, 12, -5, -4, 99}}},
          {"SH3", {{1, 2}, {4}}},
          {"SZ0", {{1}, {99}}}});
    EXPECT_EQ(reports, Reports{progress(100, "Ma_w5")});
    const Table table = stored("MA_W5");
    EXPECT_EQ(table.values, (Floats{10,   10,   0, 0, 12, 12, 4, 4,  //
                                    kInf, kInf, 0, 0, -5, 7,  0, 0,  //
                                    20,   kInf, 0, 0, -4, 3,  0, 0}));
    EXPECT_EQ(table.ranks, (Ranks{2, 2, 4, 4, 1, 1, 3, 3,  //
                                  4, 4, 1, 2, 3, 1, 2, 3,  //
                                  1, 4, 2, 2, 4, 1, 3, 3}));
    EXPECT_THAT(read("MA_W5_Kelp/config"),
                testing::EndsWith("\"type\" : 1, \"indexList\" : [ \"Ma\", \"Ma汇总\" ] }\n"));
    EXPECT_EQ(read(kCatalogue), "MA_W5\r\n");
    EXPECT_EQ(logged().at(0).line, 1294);
}

TEST_F(OptimizeFill, TheAxisIsTheTruncatedRangeWithItsRepeats) {
    // Steps are added up in floating point and truncated, and the end follows unless a step has
    // hit it. So 1 to 3.5 gives a second 3, and ten additions of 0.1 stop just short of 1, which
    // makes eleven zeros.
    const std::vector<std::pair<se::RPCArguOptParam, Times>> cases = {
        {over(1, 3.5, 1), {1, 2, 3, 3}},
        {over(-1.5, 1, 1), {-1, 0, 0, 1}},
        {over(0, 1, 0.1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {over(5, 5, 0), {5}},
        {over(5, 2, -1e-300), {2}},
        {over(1, 9, HUGE_VAL), {1, 9}},
    };
    for (const auto& [request, axis] : cases) {
        fill(request);
        EXPECT_EQ(stored("MA_W5").times, axis);
    }
}

TEST_F(OptimizeFill, ImpossibleRequestsFailAndTouchNothing) {
    // Adding 1 to 1e17 or to 0x1p53 changes nothing, so those ranges would not advance. 65,536
    // rows of 16,384 stocks with two series make 0x1p31 values, one more than a 32-bit int can
    // count, and 32,768 stocks are too many for ranks of type short.
    const std::vector<std::pair<se::RPCArguOptParam, std::size_t>> cases = {
        {over(0, 1, 0), 1},
        {over(0, 1, -1), 1},
        {over(1e17, 1e17 + 64, 1), 1},
        {over(0x1p53 - 4, 0x1p53 + 4, 1), 1},
        {over(kNaN, 1, 1), 1},
        {over(0, HUGE_VAL, 1), 1},
        {over(0, 0x1p63, 0x1p62), 1},
        {over(0, 1e15, 1), 0},
        {over(1, 65'536, 1), 16'384},
        {over(0, 1, 1), 32'768},
    };
    for (const auto& [request, stocks] : cases) {
        fill(request, stocks);
        EXPECT_EQ(reports, Reports{failure("Ma_w5")}) << request.optRanges.at("n")[0].end;
    }
    EXPECT_EQ(logged(kError).size(), cases.size());
    EXPECT_EQ(list(), Strings{});
}

TEST_F(OptimizeFill, AmbiguousRequestsAndSheetsAreIgnored) {
    // A zero step fails once a request is taken up, so silence shows that these were dropped
    // earlier.
    std::vector<se::RPCArguOptParam> requests(4, over(0, 1, 0));
    requests[0].optKey = "other";
    requests[1].optRanges["n"].emplace_back();
    requests[2].optNames.clear();
    requests[3].optNames.emplace_back("second");
    const se::ProgressCallback callback = record();
    for (const auto& request : requests) facade.generateOptimizeData(request, {}, {}, callback);
    se::RPCExtendSheetDataParam sheet;
    facade.generateExtendDataBySheet(sheet, callback);
    EXPECT_EQ(reports, Reports{});
    EXPECT_EQ(list(), Strings{});
}

TEST_F(OptimizeFill, AStopOrAFailureUndoesIt) {
    fill(over(1, 3, 1));
    // The stop lands inside the fill; config remains, and the data of the first fill is gone.
    onLog = [&](const LogEntry&) { facade.stopGenerateIndexData("before the ranking"); };
    fill(over(1, 2, 1));
    EXPECT_EQ(reports, Reports{progress(100, "Ma_w5")});
    EXPECT_EQ(list("MA_W5_Kelp"), Strings{"config"});

    // Left in place, the hook would stop the next fill as well.
    onLog = {};
    facade.deleteData("ma_w5");
    // A directory named data.tmp keeps a file from being opened under that name.
    write("MA_W5_Kelp/data.tmp/obstacle", "");
    fill(over(1, 2, 1));
    EXPECT_EQ(reports, Reports{failure("Ma_w5")});
    EXPECT_EQ(read(kCatalogue), "");
}

}  // namespace
