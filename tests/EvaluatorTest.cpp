/*
 * Evaluates one formula for one stock and checks which requests reach the formula service and
 * where the answers land in the output arrays. The period picks the mode: with 60,000 a single
 * request covers the whole range, with 0 there is one request for each day from the start time to
 * the end time. The script type picks the language, 0 for VBA and 1 for Python, which differ in
 * the request and in how outputs are matched to columns. A fake service supplies the answers, and
 * the tests vary times, columns and gaps.
 */
#include <boost/make_shared.hpp>
#include <climits>

#include "tests/support/Client.h"

namespace {

using quoter::TimeSeq;

constexpr float kUntouched = 77;

class Evaluator : public Client {
protected:
    // The rows of the second of three stocks, one for each output; the others must stay untouched.
    std::vector<Floats> evaluate(const Times& tags, const Strings& outputs = {"x"},
                                 int expected = 0) {
        // An array holds one row of tags for each stock, so the stock at position 1 owns the
        // elements from count to 2 * count. Once that row is copied out and reset, the whole array
        // must be untouched again, which exposes a write into a neighbour's row.
        const std::size_t count = tags.size();
        std::vector<Floats> arrays(outputs.size(), Floats(3 * count, kUntouched));
        std::vector<float*> pointers;
        request.varList.clear();
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            request.varList.emplace_back("set", outputs[i]);
            pointers.push_back(arrays[i].data());
        }
        EXPECT_EQ(facade.generateSingleIndexData("SZ", "7", request, tags, 1, pointers), expected);

        std::vector<Floats> rows;
        for (Floats& array : arrays) {
            rows.emplace_back(array.data() + count, array.data() + 2 * count);
            std::fill_n(array.data() + count, count, kUntouched);
            EXPECT_THAT(array, testing::Each(kUntouched));
        }
        return rows;
    }

    static void always(const Answer& answer) {
        serve([answer](const auto&) { return answer; });
    }

    // One answer for each day from time 0 on.
    void serveDays(const std::vector<std::optional<Answer>>& days) {
        request.period = 0;
        // The last day starts exactly at the end time and is still asked for. A request beyond it
        // would make days.at throw.
        request.endtime = static_cast<long long>(days.size() - 1) * kDay;
        serve([days](const se::RPCFormulaParam& asked) {
            return days.at(asked.startTime.time / kDay);
        });
    }

    se::RPCIndexDataParam request = requestFor({});
};

TEST_F(Evaluator, EachLanguageAndModeBuildsItsRequest) {
    Strings asked;
    serve([&](const se::RPCFormulaParam& p) {
        EXPECT_EQ(std::tie(p.market, p.stockCode, p.period, p.drtype),
                  std::tuple("SZ", "7", request.period, 4));
        asked.push_back(testing::PrintToString(std::tuple(p.requestKind, p.requestMode,
                                                          p.startTime.time, p.endTime.time,
                                                          p.barLimit, p.fillFlag, p.scriptFlag)) +
                        p.formulaName);
        return Answer();
    });
    standin::setScriptDir(recode("D:\\脚本", "UTF-8", "GBK"));
    standin::setTextConversion({}, [](std::string& text) { text = recode(text, "GBK", "UTF-8"); });
    quotes->listStarts = {{"SZ7", 500}};
    request.drtype = 4;
    request.starttime = 5;
    request.endtime = 5 + kDay;

    evaluate({});
    facade.setQuoteSubscriber(quotes);
    // With a period of 60,000 the start and end of the request are not used: VBA starts at the
    // stock's list start, 500, and Python at 1. With 0 the range from 5 to 5 + kDay gives two
    // requests for each language. Script type 2 returns -1 without asking.
    for (const long long period : {60'000, 0}) {
        request.period = period;
        for (const int language : {0, 1, 2}) {
            request.scripttype = language;
            evaluate({}, {"x"}, language == 2 ? -1 : 0);
        }
    }
    EXPECT_EQ(asked, (Strings{
                         "(0, 0, 0, 9223372036854775807, 0, false, 0)RAMP",
                         "(0, 0, 500, 9223372036854775807, 0, false, 0)RAMP",
                         "(1, 0, 1, 9223372036854775807, 2147483647, true, 1)D:\\脚本\\RAMP",
                         "(0, 2, 5, 5, 0, false, 0)RAMP",
                         "(0, 2, 86400005, 86400005, 0, false, 0)RAMP",
                         "(1, 2, 5, 5, 2147483647, true, 1)D:\\脚本\\RAMP",
                         "(1, 2, 86400005, 86400005, 2147483647, true, 1)D:\\脚本\\RAMP",
                     }));
}

TEST_F(Evaluator, BarsMeetTagsExactlyAndTheValueTypeFillsTheGaps) {
    // There are five bars but four values, so the tag at 50 meets a bar without a value and stays
    // untouched. The tag at 30 has no bar of its own: type 2 repeats the 2 from the tag before,
    // not the 3 of the bar at 25, and begins with 0 when nothing came before.
    always({{"x"}, {5, 20, 25, 40, 50}, {{1, 2, 3, 4}}});
    request.invalidvalue = -1;
    const std::map<int, Floats> rows = {
        {0, {kInf, 2, kInf, 4, kUntouched}},
        {1, {-1, 2, -1, 4, kUntouched}},
        {2, {0, 2, 2, 4, kUntouched}},
    };
    for (const auto& [valueType, row] : rows) {
        request.valuetype = valueType;
        EXPECT_EQ(evaluate({10, 20, 30, 40, 50}, {"x", "x"}), (std::vector{row, row}));
    }
}

TEST_F(Evaluator, DayByDayEachTagTakesTheLastBarOfItsWindow) {
    // A window starts at its tag and excludes its end. The tag at 20 takes 3 from the bar at 21.
    // The window of the tag at 60 ends at 70, so it takes 5 from 69 and not the 6. A single tag
    // has a window of one day, which again ends just before the bar at 70.
    serveDays({Answer{{"x"}, {5, 20, 21, 60, 69, 70}, {{1, 2, 3, 4, 5, 6}}}});
    EXPECT_EQ(evaluate({10, 20, 30, 60})[0], (Floats{kInf, 3, kInf, 5}));
    EXPECT_EQ(evaluate({70 - kDay})[0], Floats{5});
    request.valuetype = 2;
    EXPECT_EQ(evaluate({10, 20, 30, 60})[0], (Floats{0, 3, 3, 5}));
}

TEST_F(Evaluator, OverlappingDaysSkipOnlyTheBarsBeforeTheFirstTag) {
    // A later day replaces what an earlier one gave for the latest tag: 2 replaces 1 at time 0,
    // and 5 replaces 3 one day on. The 4 for time 0 comes when a later tag has been reached and no
    // longer counts there.
    serveDays({Answer{{"x"}, {0}, {{1}}}, Answer{{"x"}, {0, kDay}, {{2, 3}}},
               Answer{{"x"}, {0, kDay, 2 * kDay}, {{4, 5, 6}}}});
    EXPECT_EQ(evaluate({0, kDay, 2 * kDay})[0], (Floats{2, 5, 6}));
    EXPECT_EQ(evaluate({kDay, 2 * kDay})[0], (Floats{5, 6}));
    EXPECT_EQ(evaluate({kDay + 1, 2 * kDay})[0], (Floats{kInf, 6}));
}

TEST_F(Evaluator, DaysWithoutUsableColumnsCostOnlyThemselves) {
    const Answer holiday;
    // Day 2 has a column but no times, and day 3 brings two columns where the days before had one.
    // Both leave their tag as a gap, and day 4 is read normally again.
    serveDays({holiday, Answer{{"x"}, {kDay}, {{1}}}, Answer{{"x"}, {}, {{9}}},
               Answer{{"x", "y"}, {3 * kDay}, {{9}, {9}}}, Answer{{"x"}, {4 * kDay}, {{2}}},
               holiday});
    EXPECT_EQ(evaluate({0, kDay, 2 * kDay, 3 * kDay, 4 * kDay})[0],
              (Floats{kInf, 1, kInf, kInf, 2}));
}

TEST_F(Evaluator, TheDayLoopEndsAtTheEdgesOfTime) {
    int calls = 0;
    serve([&](const se::RPCFormulaParam& asked) {
        return Answer{{"x"}, {asked.startTime.time}, {{static_cast<double>(++calls)}}};
    });
    request.period = 0;
    // The second day starts at LLONG_MAX - 1, so adding another day would overflow; the loop has
    // to notice this before it adds.
    request.starttime = LLONG_MAX - kDay - 1;
    request.endtime = LLONG_MAX;
    EXPECT_EQ(evaluate({LLONG_MAX - kDay - 1, LLONG_MAX - 1})[0], (Floats{1, 2}));
    request.endtime = 0;
    EXPECT_EQ(evaluate({10}, {"x"}, -1)[0], Floats{kUntouched});
    EXPECT_EQ(calls, 2);
}

TEST_F(Evaluator, OutputsAreFoundByPositionInVbaAndBySortedNameInPython) {
    // VBA takes the first output of exactly that name, so "b" finds column 1 of 1 and 3. Python's
    // columns follow the sorted names: "b,a" and "c" become a, b, c. The cut leaves spaces and
    // empty names as they are. In the last case the first name has no comma, and "x,y" stays
    // whole.
    const std::vector<std::tuple<int, Strings, Strings, Floats>> cases = {
        {0, {"b", "a", "b"}, {"a", "none", "b"}, {2, kUntouched, 1}},
        {0, {"b,a", "c"}, {"a", "b,a"}, {kUntouched, 1}},
        {1, {"b,a", "c"}, {"a", "b", "c"}, {1, 2, 3}},
        {1, {"b,", " a"}, {"", " a", "b", "a"}, {1, 2, 3, kUntouched}},
        {1, {"z", "x,y", "a"}, {"x", "x,y", "z"}, {kUntouched, 2, 3}},
    };
    for (const auto& [language, outputs, wanted, expected] : cases) {
        always({outputs, {10}, {{1}, {2}, {3}}});
        request.scripttype = language;
        Floats found;
        for (const Floats& row : evaluate({10}, wanted)) found.push_back(row[0]);
        EXPECT_EQ(found, expected) << testing::PrintToString(outputs);
    }
}

TEST_F(Evaluator, AnOutputWithoutAColumnIsSkipped) {
    standin::setFormulaService([](const auto&, auto& meta, auto& result) {
        // The first number in an output's list is its column, so a reads column 1 and gets 2. The
        // others have an empty list, a negative column, a column past the two that exist, and no
        // list.
        meta = boost::make_shared<se::RPCFormulaMetaResult>(
            se::RPCFormulaMetaResult{{"a", "b", "c", "d", "e"}, {{1, 0}, {}, {-1}, {2}}});
        result = boost::make_shared<se::RPCFormulaResult>();
        result->barTimes = {TimeSeq(10, 0)};
        result->valueColumns = {{1}, {2}};
    });
    EXPECT_EQ(evaluate({10}, {"b", "c", "d", "e"}), std::vector(4, Floats{kUntouched}));
    EXPECT_EQ(evaluate({10}, {"a"})[0], Floats{2});
}

TEST_F(Evaluator, NoResultWritesNothingAndIsLogged) {
    // Day 0 has a value, yet the row stays untouched: nothing may be written before the last day
    // has answered.
    serveDays({Answer{{"x"}, {0}, {{1}}}, std::nullopt});
    EXPECT_EQ(evaluate({0}, {"x"}, -1)[0], Floats{kUntouched});
    standin::setFormulaService({});
    request.period = 60'000;
    evaluate({0}, {"x"}, -1);
    request.scripttype = 1;
    evaluate({0}, {"x"}, -1);

    Strings lines;
    for (const LogEntry& entry : logged(kError)) {
        lines.push_back(std::to_string(entry.line) + " " + entry.text);
    }
    const std::string text = "result is error. market: SZ,stock: 7, period: ";
    EXPECT_EQ(lines, (Strings{"1502 " + text + "0", "1567 " + text + "60000",
                              "1821 doGenerateSingleIndexData_Python " + text + "60000"}));

    serveRamp(0, [](int) { throw std::domain_error("the client's"); });
    EXPECT_THROW(evaluate({0}), std::domain_error);
}

}  // namespace
