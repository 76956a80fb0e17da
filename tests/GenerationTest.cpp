/*
 * Runs whole generations, from the request to the files and the catalogue, with fake quotes and a
 * formula service whose results are easy to predict. Most tests run against both pipelines, the
 * full and the incremental one, since they must agree on results, reports and undoing; the rest
 * cover what sets generating apart from refreshing. The progress callback is the main tool: it is
 * called in the middle of a run, so a test can throw, stop, block a file or start another
 * generation from there. Afterwards the directory and the catalogue are compared with their
 * earlier state.
 */
#include <pthread.h>

#include <atomic>
#include <boost/thread/exceptions.hpp>
#include <boost/thread/thread.hpp>
#include <future>

#include "tests/support/Client.h"

namespace {

using testing::HasSubstr;
using Pipeline = decltype(&se::IndexData::refreshData);

const se::StockList kStocks = numberedStocks(2);
// A value is the day plus the stock's number, and the higher value gets rank 1.
const Table kRamp{kStocks, {10, 20}, {10, 11, 20, 21}, {2, 1, 2, 1}};

using Generation = Client;

// What the full and the incremental pipeline have in common.
class EitherPipeline : public Client, public testing::WithParamInterface<Pipeline> {
protected:
    void run(const se::RPCIndexDataParam& request, const se::ProgressCallback& callback,
             const se::StockList& stocks = kStocks) {
        (facade.*GetParam())(request, stocks, callback);
    }

    static bool isFull() { return GetParam() == &se::IndexData::refreshData; }
};

INSTANTIATE_TEST_SUITE_P(, EitherPipeline,
                         testing::Values(&se::IndexData::refreshData,
                                         &se::IndexData::addRefreshData),
                         [](const auto& test) { return test.index == 0 ? "Full" : "Incremental"; });

// Makes the system refuse new threads, by asking it for impossible stacks.
class ThreadSupply {
public:
    ThreadSupply() { pthread_getattr_default_np(&normal); }
    ~ThreadSupply() {
        restore();
        pthread_attr_destroy(&normal);
    }

    void restore() { pthread_setattr_default_np(&normal); }
    // No stack of 2^50 bytes can be mapped, so creating a thread with the default attributes fails
    // from here on. The setting belongs to the process, which is why the destructor has to restore
    // the saved one for the tests that follow.
    static void cut() {
        pthread_attr_t impossible;
        pthread_attr_init(&impossible);
        pthread_attr_setstacksize(&impossible, std::size_t{1} << 50);
        pthread_setattr_default_np(&impossible);
        pthread_attr_destroy(&impossible);
    }

private:
    pthread_attr_t normal{};
};

TEST_P(EitherPipeline, StoresEveryOutputRankedAndCatalogued) {
    // The stocks are stored as SH2, SH0, SZ1, so the row for time 10 is 12, 10, 11. An output the
    // formula does not have leaves zeros, which rank by position. Progress is the finished share
    // of 99, so three stocks give 33, 66 and 99, and 100 follows once the sets are stored.
    const se::StockList stocks{{"SZ", {"1"}}, {"SH", {"2", "0"}}};
    auto request = requestFor({"Up", "down", "none"});
    request.varList[1].second = "down";
    request.varList[2].second = "no such output";
    request.scripttype = 1;
    run(request, record(), stocks);

    EXPECT_EQ(reports,
              (Reports{progress(0), progress(33), progress(66), progress(99), progress(100)}));
    EXPECT_EQ(stored("UP"),
              (Table{stocks, {10, 20}, {12, 10, 11, 22, 20, 21}, {1, 3, 2, 1, 3, 2}}));
    EXPECT_EQ(stored("DOWN").ranks, (Ranks{3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(stored("NONE"), (Table{stocks, {10, 20}, Floats(6), {1, 2, 3, 1, 2, 3}}));
    EXPECT_EQ(read(kCatalogue), "DOWN\r\nNONE\r\nUP\r\n");
    EXPECT_THAT(read("UP_Kelp/config"),
                testing::AllOf(HasSubstr(R"("name" : "Up", "luavar" : "up", "luafile" : "RAMP")"),
                               HasSubstr(R"("type" : 0, "indexList" : [ "" ])")));
}

TEST_P(EitherPipeline, ManyThreadsGiveWhatOneWould) {
    quotes->days.clear();
    Floats values;
    for (int day = 1; day <= 101; ++day) {
        quotes->days.push_back(day);
        for (int stock = 0; stock < 300; ++stock) values.push_back(static_cast<float>(day + stock));
    }
    run(requestFor({"a", "b"}), record(), numberedStocks(300));
    const Table expected = Table::of(makeDataSet("", numberedStocks(300), quotes->days, values));
    EXPECT_TRUE(stored("A") == expected && stored("B") == expected);
    // With greater_equal the search finds a report that does not exceed the one before it, so
    // finding none means the reports strictly increase, whichever thread finishes first.
    EXPECT_EQ(std::adjacent_find(reports.begin(), reports.end(), std::greater_equal()),
              reports.end());
    EXPECT_EQ(reports.back(), progress(100));
}

TEST_P(EitherPipeline, NoStocksOrAnUnknownLanguageStillMakeADataSet) {
    run(requestFor({"empty"}), record(), {});
    EXPECT_EQ(reports, (Reports{progress(0), progress(99), progress(100)}));
    EXPECT_EQ(read("EMPTY_Kelp/data"), "");

    auto request = requestFor({"zeros"});
    request.scripttype = 2;
    run(request, {});
    EXPECT_EQ(stored("ZEROS"), (Table{kStocks, {10, 20}, Floats(4), {1, 2, 1, 2}}));
}

TEST_P(EitherPipeline, LogsUnderItsOwnNameAndLines) {
    auto request = requestFor({"a"});
    request.scripttype = 1;
    run(request, {});
    request.starttime = 99;
    run(request, {});

    const std::string method = isFull() ? "doGenerateData" : "doGenerateDifferentialData";
    const std::string name = "se::IndexData::" + method;
    const std::string address = std::to_string(reinterpret_cast<long long>(&facade));
    // The number of processors may be reported as 0, which would give -1 without the lower bound.
    // Script type 1 runs its evaluation on a single thread, whatever the machine has.
    const int threads = std::max(1, static_cast<int>(boost::thread::hardware_concurrency()) - 1);
    const std::vector<std::pair<int, std::string>> expected = {
        {isFull() ? 428 : 725, "threadCount=1, nScriptType=1"},
        {isFull() ? 540 : 905, "threadCount=" + std::to_string(threads)},
        {isFull() ? 308 : 639, "交易日列表为空，创建扩展数据失败"},
    };
    ASSERT_EQ(logged().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [line, text] = expected[i];
        const LogEntry entry = logged()[i];
        EXPECT_EQ(entry.text, "[" + address + "] [" + name + "] func=" + name +
                                  ", line=" + std::to_string(line) + ", " + text);
        EXPECT_EQ(std::tie(entry.level, entry.line, entry.source, entry.method),
                  std::tuple(kInfo, line, "IndexData", method));
    }
}

TEST_P(EitherPipeline, ARefusedRequestChangesNothing) {
    run(requestFor({"old"}), {});
    write("UNLISTED_Kelp/data", "not catalogued, but somebody's");
    write("FILE_Kelp", "");
    const Tree before = tree();

    // A file stands where the directory for "file" belongs, so that name fails, and "new", which
    // came before it, must disappear again. The directory of "unlisted" was there before the
    // request, so undoing must leave its content alone.
    run(requestFor({"new", "old", "unlisted", "file", "a/b"}), record());
    EXPECT_EQ(reports.back(), failure("file"));
    // Ranks are stored as short, whose largest value is 32,767, so one stock more is refused
    // before anything is changed.
    run(requestFor({"old", "new"}), record(), numberedStocks(32'768));
    EXPECT_EQ(reports, Reports{failure("old")});
    EXPECT_EQ(logged(kError).size(), 2U);
    run(requestFor({}), record());
    EXPECT_EQ(reports, Reports{});
    quotes->days.clear();
    run(requestFor({"old", "new"}), record());
    EXPECT_EQ(reports, (Reports{progress(0), {0, 0, "交易日列表为空，创建扩展数据失败"}}));

    EXPECT_EQ(tree(), before);
    EXPECT_EQ(facade.getDataList(), Strings{"OLD"});
}

TEST_P(EitherPipeline, ADataSetThatCannotBeWrittenIsUndoneAndTheOthersFinished) {
    // A directory that is not empty blocks the temporary file, here for the values of b and for
    // the config of c. The report names the first set that failed. B had its config written
    // already, and that has to go as well.
    write("B_Kelp/data.tmp/obstacle", "");
    write("C_Kelp/config.tmp/obstacle", "");
    run(requestFor({"a", "b", "c", "d"}), record());
    EXPECT_EQ(reports.back(), failure("b"));
    EXPECT_EQ(read(kCatalogue), "A\r\nD\r\n");
    EXPECT_EQ(list("B_Kelp"), Strings{"data.tmp"});
    EXPECT_EQ(stored("A"), kRamp);
    EXPECT_EQ(stored("D"), kRamp);
    EXPECT_EQ(logged(kError).size(), 2U);
}

TEST_P(EitherPipeline, AnUnwritableCatalogueFailsOnlyTheNewDataSets) {
    facade.creatData("old");
    makeDirectory(kCatalogue + std::string(".tmp"));
    run(requestFor({"old", "new"}), record());
    EXPECT_EQ(reports.back(), failure("new"));
    EXPECT_EQ(facade.getDataList(), Strings{"OLD"});
    EXPECT_FALSE(exists("NEW_Kelp"));
    EXPECT_EQ(stored("OLD"), kRamp);
    // The name is already in the catalogue, so nothing has to be written there and the obstacle
    // does not matter.
    run(requestFor({"old"}), record());
    EXPECT_EQ(reports.back(), progress(100));
}

TEST_P(EitherPipeline, AStockWithoutAResultCountsAsZero) {
    // What the service throws for one stock, even something that is not an exception class, is
    // logged and costs only that stock its values. The test below shows that running out of memory
    // is not treated this way.
    serveRamp(0, [](int stock) {
        if (stock == 0) throw std::runtime_error("no quotes");
        if (stock == 2) throw 2;
    });
    run(requestFor({"a"}), record(), numberedStocks(3));
    EXPECT_EQ(reports.back(), progress(100));
    EXPECT_EQ(stored("A").values, (Floats{0, 11, 0, 0, 21, 0}));
    EXPECT_EQ(logged(kError).size(), 2U);
}

TEST_P(EitherPipeline, AnyOtherExceptionUndoesTheGenerationAndReachesTheCaller) {
    // This writes the empty catalogue file first, so that an undone generation can leave the
    // directory exactly as it was.
    facade.shutdown();
    const Tree before = tree();
    // Two stocks give 0, 49 and 99, so the callback throws before, during and after the
    // evaluation. No report may follow the one that threw.
    for (const int percent : {0, 49, 99}) {
        auto request = requestFor({"a"});
        request.scripttype = 1;
        const auto throwAtPercent = [&](int reached) {
            if (reached == percent) throw std::domain_error("the callback's");
        };
        EXPECT_THROW(run(request, record(throwAtPercent)), std::domain_error);
        EXPECT_EQ(reports.back(), progress(percent));
    }
    const ThreadSupply threads;
    EXPECT_THROW(run(requestFor({"a"}), record([](int) { ThreadSupply::cut(); })),
                 boost::thread_resource_error);
    serveRamp(0, [](int) { throw std::bad_alloc(); });
    EXPECT_THROW(run(requestFor({"a"}), {}), std::bad_alloc);
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(facade.getDataList(), Strings{});
}

TEST_P(EitherPipeline, WithoutPoolThreadsTheCallerDoesTheWork) {
    ThreadSupply threads;
    // Threads are refused from the moment a pool has logged its message until the next progress
    // report restores them. The pools then get no thread and the calling one works alone, while
    // the thread needed outside the pools can still be created. The first and the last error show
    // that both pools went through this.
    onLog = [](const LogEntry&) { ThreadSupply::cut(); };  // Each pool begins with a message.
    run(requestFor({"a"}), record([&](int) { threads.restore(); }));
    EXPECT_EQ(stored("A"), kRamp);
    ASSERT_FALSE(logged(kError).empty());
    EXPECT_THAT(logged(kError).front().text, HasSubstr("] Create Thread in se::IndexData::doGen"));
    EXPECT_EQ(logged(kError).front().line, isFull() ? 440 : 737);
    EXPECT_EQ(logged(kError).back().line, isFull() ? 552 : 917);
}

TEST_P(EitherPipeline, AStopFromAnotherThreadSkipsTheRestAndRemovesWhatWasNew) {
    // The latches and the counter are declared before the future, whose destructor waits for the
    // generation, so they outlive the threads that use them.
    Latch evaluating;
    Latch stopped;
    std::atomic<int> calls{0};
    serveRamp(0, [&](int) {
        ++calls;
        evaluating.open();
        stopped.wait();
    });
    auto generation = std::async(std::launch::async, [&] {
        run(requestFor({"a", "b", "A"}), record(), numberedStocks(5000));
    });
    evaluating.wait();
    // The stop has to come while an evaluation is held at the latch. If the latch were opened
    // first, the run might finish all 5000 stocks before it noticed the stop.
    facade.stopGenerateIndexData("any");
    stopped.open();
    generation.get();
    EXPECT_LT(calls, 5000);
    EXPECT_EQ(reports.back(), progress(100));
    EXPECT_EQ(tree(), (Tree{{kCatalogue, ""}}));

    // Both names become A, so a single set results. The first pair asks for the falling output and
    // the second for the rising one, and kRamp is the rising one.
    auto request = requestFor({"a", "A"});
    request.varList[0].second = "down";
    run(request, {});
    EXPECT_EQ(stored("A"), kRamp) << "the later pair counts, and the stop is spent";
}

TEST_F(Generation, TakenNamesAreRefusedTogether) {
    facade.creatData("a");
    facade.creatData("b");
    const Tree before = tree();
    // The message lists the taken names as they were written and in the order of the request, and
    // leaves out "new". That name must not be created either.
    facade.generateData(requestFor({"b", "new", "A"}), kStocks, record());
    facade.generateData(requestFor({"b"}), kStocks, {});
    EXPECT_EQ(reports, (Reports{{0, 0, "扩展数据b、A已存在，请尝试更换名称"}}));
    EXPECT_EQ(tree(), before);
}

TEST_F(Generation, ARefreshReplacesAllValuesAndAStoppedOneLosesThem) {
    facade.generateData(requestFor({"a"}), kStocks, {});
    serveRamp(100);
    facade.refreshData(requestFor({"a"}), kStocks, {});
    EXPECT_EQ(stored("A").values, (Floats{110, 111, 120, 121}));

    // The old values are dropped before the new ones exist, so a stop at 99 leaves the config with
    // the new stock list and no data. The set stays in the catalogue, because undoing removes only
    // what the run itself has added.
    facade.refreshData(requestFor({"a"}), numberedStocks(1), stopAt(99));
    EXPECT_EQ(reports, (Reports{progress(0), progress(99), progress(100)}));
    EXPECT_EQ(list("A_Kelp"), Strings{"config"});
    EXPECT_EQ(stored("A").stocks, numberedStocks(1));
    EXPECT_EQ(read(kCatalogue), "A\r\n");
}

TEST_F(Generation, AnUndoThatCannotReachTheCatalogueFileIsLogged) {
    const std::string obstacle = kCatalogue + std::string(".tmp");
    // The obstacle must not come before 99, because the new name has to reach the catalogue file
    // first. The stop then takes the name out of memory, but the file cannot follow. Once the way
    // is free, shutdown writes the list from memory and the two agree again.
    const auto stopAndObstruct = [&](int percent) {
        if (percent != 99) return;
        facade.stopGenerateIndexData("any");
        makeDirectory(obstacle);
    };
    facade.generateData(requestFor({"a"}), kStocks, record(stopAndObstruct));
    ASSERT_EQ(logged(kError).size(), 1U);
    EXPECT_THAT(logged(kError)[0].text, HasSubstr("catalogue cannot be written after the undo"));

    erase(obstacle);
    facade.shutdown();
    EXPECT_EQ(tree(), (Tree{{kCatalogue, ""}}));
}

TEST_F(Generation, OnlyARequestThatGoesAheadStopsTheRunningOne) {
    // These requests are turned down during each report of the running generation. A request may
    // therefore cancel the previous one only after it has passed its own checks.
    const auto refusals = [&](int) {
        facade.generateData(requestFor({}), kStocks, {});
        facade.refreshData(requestFor({"b"}), numberedStocks(32'768), {});
        facade.generateOptimizeData({"k", {{"k", {{"w", 0, 1, 0}}}}, {"r"}}, kStocks, {}, {});
    };
    facade.generateData(requestFor({"a"}), kStocks, record(refusals));
    EXPECT_EQ(stored("A"), kRamp);

    // The second generation starts and finishes inside the callback of the first, which is still
    // waiting for it. By starting it stops the first, and as that set was new it is removed, so
    // the catalogue ends up with A and SECOND.
    facade.generateData(requestFor({"first"}), kStocks, record([&](int percent) {
                            if (percent == 99)
                                facade.generateData(requestFor({"second"}), kStocks, {});
                        }));
    EXPECT_EQ(read(kCatalogue), "A\r\nSECOND\r\n");
    EXPECT_EQ(stored("SECOND"), kRamp);
}

}  // namespace
