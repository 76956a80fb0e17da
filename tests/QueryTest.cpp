/*
 * Asks stored data sets for values, ranks, cross sections and conditions, and checks the answers
 * for missing times, names and files. store() writes a data set straight to disk, ask() bundles
 * five queries into one vector, and the fixture holds the vectors expected for a hit, a missing
 * time and a missing data set. The facade answers from a cached copy once it has read one, so
 * changed files show only after that copy is dropped.
 */
#include <boost/lexical_cast.hpp>
#include <filesystem>
#include <future>

#include "tests/support/Client.h"

namespace {

class Query : public Client {
protected:
    Query() { store("Q", {100, 200}, {1, 2, 8, 7}); }

    void store(const std::string& name, const Times& times, const Floats& values,
               const Strings& series = {""}) {
        facade.creatData(name);
        const std::string directory = facade.getIndexData(name)->getDataPath();
        EXPECT_EQ(makeDataSet(directory, numberedStocks(2), times, values, series).save(), 0);
    }

    // About "SH0": its value and rank, the top value, how many reach 2, and whether it is below 1.
    using Answers = std::vector<double>;
    Answers ask(const std::string& name, long long t) {
        // The order counts: this query may load a data set that the catalogue does not list, and
        // the four after it then find the copy.
        Answers answers{facade.getSingleValue(name, "SH0", t, "")};
        answers.push_back(facade.stockCodeRank(name, t, "SH0"));
        answers.push_back(facade.getRankToValue(name, t, 1));
        answers.push_back(facade.getBiggerStockNum(name, t, 2));
        answers.push_back(facade.stockCodeMatch(name, t, "value<1", "SH0"));
        return answers;
    }

    auto crossSection(const std::string& name, long long t) {
        se::RPCExtendDataShowParam param{name, t, {"stale"}, {9}, {9}, {"stale"}};
        facade.getExtendShowData(param);
        EXPECT_EQ(param.time, t);
        return std::tuple(param.codeList, param.indexNameList, param.valueList, param.rankList);
    }
    using CrossSection = std::tuple<Strings, Strings, std::vector<double>, std::vector<int>>;

    Times timeList(const std::string& name) {
        // The -7 tells an untouched list from a cleared one: an unknown name leaves it, while a
        // listed name without files gives an empty list.
        Times times{-7};
        facade.getDataTradeList(name, times);
        return times;
    }

    int match(float value, const std::string& condition) {
        store("Q", {100}, {value, 0});
        // store() does not touch the cache, so a copy from an earlier query would still answer
        // with the old value.
        facade.cleanStorage("Q");
        return facade.stockCodeMatch("Q", 100, condition, "SH0");
    }

    // At 100, SH0 has 1 and SH1 has 2: SH0 ranks second, the top value is 2, one stock reaches 2,
    // and 1 is not below 1.
    const Answers first{1, 2, 2, 1, 0};
    const Answers second{8, 1, 8, 2, 0};
    // Without a row the value reads as 0, so "value<1" holds, and the rank is one past the two
    // stocks.
    const Answers miss{0, 3, 0, 0, 1};
    const Answers noDataSet{0, 0, 0, 0, 0};
};

TEST_F(Query, ATimeMeansTheLatestStoredOneNotAfterIt) {
    EXPECT_EQ(ask("Q", 99), miss);
    EXPECT_EQ(ask("Q", 100), first);
    EXPECT_EQ(ask("Q", 199), first);
    EXPECT_EQ(ask("Q", 999), second);
    EXPECT_EQ(crossSection("Q", 99), (CrossSection{{"SH0", "SH1"}, {""}, {}, {}}));
    EXPECT_EQ(crossSection("Q", 150), (CrossSection{{"SH0", "SH1"}, {""}, {1, 2}, {2, 1}}));
    EXPECT_EQ(timeList("Q"), (Times{100, 200}));
    EXPECT_EQ(facade.stockCodeRank("Q", 100, "0"), 3);
}

TEST_F(Query, NegativeTimesAreOrdinaryAndARepeatedOneAnswersFromItsFirstRow) {
    // Time 3 occurs twice, with 4, 4 and then 6, 6.
    store("N", {-5, -1, 3, 3}, {1, 2, 8, 7, 4, 4, 6, 6});
    EXPECT_EQ(ask("N", -6), miss);
    EXPECT_EQ(ask("N", -2), first);
    EXPECT_EQ(ask("N", 0), second);
    EXPECT_EQ(std::get<2>(crossSection("N", -6)), Answers{});
    EXPECT_EQ(std::get<2>(crossSection("N", 3)), (Answers{4, 4}));
    EXPECT_EQ(timeList("N"), (Times{-5, -1, 3}));
}

TEST_F(Query, NamedSeriesAreReachedOnlyByName) {
    store("S", {100}, {1, 4, 3, 2}, {"x", "y"});
    // ask() names no series, so it finds as little here as at a missing time.
    EXPECT_EQ(ask("S", 100), miss);
    EXPECT_EQ(facade.getSingleValue("S", "SH1", 100, "y"), 2);
    EXPECT_EQ(crossSection("S", 100),
              (CrossSection{{"SH0", "SH1"}, {"x", "y"}, {1, 4, 3, 2}, {2, 1, 1, 2}}));
}

TEST_F(Query, AnUnknownNameIsTracedAndAnswersNothing) {
    EXPECT_EQ(ask("X", 100), noDataSet);
    EXPECT_EQ(timeList("X"), Times{-7});
    EXPECT_EQ(crossSection("X", 100), (CrossSection{{}, {"stale"}, {}, {}}));
    std::vector<int> lines;
    for (const LogEntry& entry : logged()) {
        lines.push_back(entry.line);
        EXPECT_EQ(std::tie(entry.level, entry.source, entry.text),
                  std::tuple(kTrace, "IndexCache", "Kelpa file is not exist, return "));
    }
    EXPECT_EQ(lines, (std::vector{428, 363, 466}));
}

TEST_F(Query, IncompleteDataSetsAnswerWithWhatTheyHave) {
    write("UNLISTED_Kelp/config", read("Q_Kelp/config"));
    write("UNLISTED_Kelp/data", read("Q_Kelp/data"));
    EXPECT_EQ(facade.stockCodeRank("UNLISTED", 100, "SH0"), 0);
    EXPECT_EQ(ask("UNLISTED", 100), first) << "getSingleValue asks no catalogue, and caches it";

    erase("Q_Kelp/data");
    // The config still lists the time but there are no values, so the rank is 0 and not the 3 of a
    // missing time.
    EXPECT_EQ(ask("Q", 100), (Answers{0, 0, 0, 0, 1}));

    facade.creatData("E");
    erase("E_Kelp");
    EXPECT_EQ(ask("E", 100), noDataSet);
    EXPECT_EQ(timeList("E"), Times{});
    EXPECT_EQ(facade.loadCache("E"), nullptr);
    makeDirectory("E_Kelp");
    // An empty directory counts as a data set with no stocks, and one past the last of them is
    // rank 1.
    EXPECT_EQ(ask("E", 100), (Answers{0, 1, 0, 0, 1}));
}

TEST_F(Query, FilesThatCannotBeReadGiveAMissAndAreTriedAgain) {
    const auto expectMiss = [&] {
        // Without this the copy would answer and the files would not be opened.
        facade.cleanStorage("Q");
        EXPECT_EQ(ask("Q", 100), noDataSet);
        EXPECT_EQ(timeList("Q"), Times{});
        EXPECT_EQ(std::unique_ptr<TimeCache>(facade.loadCache("Q")), nullptr);
        EXPECT_EQ(facade.getIndexData("Q")->load(), 0);
    };
    for (const char* file : {"Q_Kelp/config", "Q_Kelp/data"}) {
        whileLocked(file, expectMiss);
        EXPECT_EQ(ask("Q", 100), first) << file;
    }

    // A regular file that opens, and whose first read fails.
    erase("Q_Kelp/data");
    std::filesystem::create_symlink("/proc/self/mem", path("Q_Kelp/data"));
    expectMiss();
}

TEST_F(Query, ACopyAnswersUntilItIsDroppedUnderAnySpelling) {
    const std::vector<std::function<void()>> drops = {
        [&] { facade.cleanStorage("xY"); },
        [&] { facade.renameData("xY", "Z"); },
        [&] { facade.deleteData("xY"); },
    };
    for (const auto& drop : drops) {
        store("xy", {100}, {1, 2});
        EXPECT_EQ(ask("xy", 100), first);
        EXPECT_EQ(ask("XY", 100), first);
        // The refresh changes the files but not the copy, so ask() keeps giving the old answers
        // until the drop.
        facade.refreshData(requestFor({"xy"}), numberedStocks(2), {});
        facade.cleanStorage("Q");
        // loadCache reads the files anew and hands over an object that the caller must delete; the
        // copy in use stays as it is.
        const std::unique_ptr<TimeCache> detached(facade.loadCache("xy"));
        EXPECT_EQ(detached->getStockValue(20, "SH0", ""), 20);
        EXPECT_EQ(ask("xy", 100), first);

        drop();
        // Cleaning keeps the files, so the refreshed 20 and 21 appear; after renaming or deleting,
        // xy is gone.
        const Answers now = facade.isDataExist("xy") ? Answers{20, 2, 21, 2, 0} : noDataSet;
        EXPECT_EQ(ask("xy", 100), now);
        EXPECT_EQ(ask("XY", 100), now);
        facade.cleanStorage("xy");
    }
}

TEST_F(Query, ManyThreadsGetTheRightAnswersWhileTheCopyIsBeingDropped) {
    // Declared before threads and so destroyed after them: futures from std::async wait for their
    // threads on destruction, and those still use the latch.
    Latch start;
    std::vector<std::future<void>> threads;
    for (const long long t : {99, 100, 200, 300}) {
        threads.push_back(std::async(std::launch::async, [&, t] {
            start.wait();
            for (int i = 0; i < 300; ++i) {
                ASSERT_EQ(ask("Q", t), t < 100 ? miss : t < 200 ? first : second);
                ASSERT_EQ(std::get<2>(crossSection("q", 200)), (Answers{8, 7}));
                ASSERT_EQ(timeList("q"), (Times{100, 200}));
                // This runs for 0, 7, 14 and so on, 43 times in each thread, while the other
                // threads are asking.
                if (i % 7 == 0) facade.cleanStorage("Q");
            }
        }));
    }
    start.open();
}

TEST_F(Query, AConditionHoldsIfAllItsComparisonsDo) {
    // Whether each holds for 4, 5, 6 and NaN.
    const std::map<std::string, std::string> cases = {
        {"value>5", "0010"},
        {"value<5", "1000"},
        {"value>=5", "0110"},
        {"value<=5", "1100"},
        {"value==5", "0100"},
        {"value!=5", "1011"},
        {"value=5", "0000"},
        {"value<>5 and value>0", "0000"},
        {"value>4 and value<6", "0100"},
        {"and brand> +4.5e0 and", "0110"},
        {"value<inf", "1110"},
        {"value==5.0000001", "0100"},
        {"value", "0000"},
        {"", "0000"},
    };
    for (const auto& [condition, expected] : cases) {
        std::string found;
        for (const float value : {4.0F, 5.0F, 6.0F, kNaN})
            found += std::to_string(match(value, condition));
        EXPECT_EQ(found, expected) << condition;
    }
    // The "=" and the "and" inside the data set's own name do not split the condition, which comes
    // down to 6 > 5.
    store("A=B and", {100}, {6, 0});
    EXPECT_EQ(facade.stockCodeMatch("A=B and", 100, "A=B and>5", "SH0"), 1);
}

TEST_F(Query, AnUnreadableConditionThrowsAndLeavesTheCacheUsable) {
    EXPECT_THROW(match(1, "value>"), std::out_of_range);
    // "AND" in capitals joins nothing, so the text after ">" is no number. In the last case 1 > 9
    // is already false, yet the second comparison is still parsed and throws.
    for (const char* condition :
         {"value> ", "value=x", "value>1 AND value<3", "value>9 and value>x"}) {
        EXPECT_THROW(match(1, condition), boost::bad_lexical_cast) << condition;
    }
    EXPECT_EQ(facade.stockCodeRank("Q", 100, "SH0"), 1);
}

}  // namespace
