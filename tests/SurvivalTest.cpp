// What is left when the process dies, the disk fills up or a stop comes at the worst moment.

#include <atomic>
#include <future>
#include <numeric>

#include "tests/support/Client.h"

namespace {

using Pipeline = decltype(&se::IndexData::refreshData);

// "OLD" is stored. The request moves it to other stocks and times of the same count, so that a
// mismatched pair of files would load without complaint, and makes "NEW" as well.
class Survival : public Client, public testing::WithParamInterface<Pipeline> {
protected:
    // The order matters. The first set has codes "0" to "7" on days 1 to 40, and its files are
    // kept before the days move on by one. The run then stores codes "9" to "2" on days 2 to 41,
    // which gives the second table to compare with. The first stock's first value thus goes from 0
    // + 1 = 1 to 9 + 2 = 11. The last restart puts the first files back, while the days stay
    // moved.
    Survival() {
        quotes->days.resize(40);
        std::iota(quotes->days.begin(), quotes->days.end(), 1);
        facade.generateData(requestFor({"old"}), numberedStocks(stocks.at("SH").size()), {});
        older = stored("OLD");
        before = tree();
        for (long long& day : quotes->days) ++day;
        run();
        newer = stored("OLD");
        restart(before);
    }

    static bool isFull() { return GetParam() == &se::IndexData::refreshData; }

    void run() { (facade.*GetParam())(requestFor({"old", "new"}), stocks, record()); }

    // The files come first, because the facade must read them again and not go on with what it
    // knew of the previous ones.
    void restart(const Tree& files) {
        restore(files);
        facade.reload();
    }

    // Compares the whole table, so new stocks beside old times match neither side and come out as
    // "wrong".
    std::string stateOf(const std::string& name) const {
        if (!exists(name + "_Kelp/data")) return "none";
        const Table found = stored(name);
        return found == older ? "old" : found == newer ? "new" : "wrong";
    }

    // Opens the directory as the next process would, and has it finish the work.
    void recover() {
        facade.reload();
        EXPECT_TRUE(facade.isDataExist("old"));
        // Gathered over all the kills, so that a test can check at its end which states really
        // occurred.
        states.insert(stateOf("OLD"));
        EXPECT_THAT(stateOf("NEW"), testing::AnyOf("none", "new"));
        run();
        EXPECT_EQ(reports.back(), progress(100));
        EXPECT_EQ(stateOf("OLD") + stateOf("NEW"), "newnew");
        // Deleting both must leave an empty catalogue and nothing else, which shows that no stray
        // file survived the interrupted run.
        EXPECT_TRUE(facade.deleteData("old") && facade.deleteData("new"));
        EXPECT_EQ(tree(), (Tree{{kCatalogue, ""}}));
        restart(before);
    }

    const se::StockList stocks{{"SH", {"9", "8", "7", "6", "5", "4", "3", "2"}}};
    Table older;
    Table newer;
    Tree before;
    std::set<std::string> states;
};

INSTANTIATE_TEST_SUITE_P(, Survival,
                         testing::Values(&se::IndexData::refreshData,
                                         &se::IndexData::addRefreshData),
                         [](const auto& test) { return test.index == 0 ? "Full" : "Incremental"; });

TEST_P(Survival, AKilledProcessLeavesOldValuesNewValuesOrNone) {
    // The run happens in a child, so this process keeps its memory and sees just the changed
    // files. The loop ends with the first n that the run doesn't reach, and that last child has
    // completed its work, hence the restart below.
    for (int n = 0; killAtFileCall(n, [&] { run(); }); ++n) {
        SCOPED_TRACE(n);
        recover();
    }
    restart(before);
    // In the middle of the catalogue, of a "config" and of a value file.
    for (const rlim_t size : {3, 200, 1000}) {
        ASSERT_TRUE(killAtFileSize(size, [&] { run(); }));
        recover();
    }
    EXPECT_EQ(states, (std::set<std::string>{"old", "new", "none"}));
}

TEST_P(Survival, AWriteThatFailsIsReportedAndLeavesNothingHalfDone) {
    for (const rlim_t size : {3, 200, 1000}) {
        {
            // The limit has to end with this block, since the recovery writes the same files in
            // full.
            const FileSizeLimit limit(size);
            run();
        }
        EXPECT_EQ(reports.back(), failure("old"));
        EXPECT_EQ(read(kCatalogue), "OLD\r\n");
        EXPECT_FALSE(exists("NEW_Kelp"));
        // A full refresh has given up the old set by the time it fails, while an incremental one
        // still has it.
        EXPECT_EQ(stateOf("OLD"), isFull() ? "none" : "old");
        recover();
    }
}

TEST_P(Survival, NoFailingFileCallPassesForSuccess) {
    for (int n = 0; failFileCall(n, [&] { run(); }); ++n) {
        SCOPED_TRACE(n);
        // A failed call need not fail the run, but a run that reports completion must have stored
        // both sets.
        if (reports.back() == progress(100)) {
            EXPECT_EQ(stateOf("OLD") + stateOf("NEW"), "newnew");
        }
        EXPECT_NE(stateOf("OLD"), "wrong");
        restart(before);
    }
}

TEST_P(Survival, AStopRacingAnyStepUndoesAllOrNothing) {
    for (int step = 0;; ++step) {
        Latch reached;
        std::atomic<int> steps{0};
        // Formula calls and file calls share one count, so the stop can be set off during
        // calculation as well as storage. The run doesn't wait for the stopper, so the stop lands
        // somewhere after the chosen step.
        const auto advance = [&] {
            if (steps++ == step) reached.open();
        };
        serveRamp(0, [&](int) { advance(); });
        standin::setTextConversion([&](std::string&) { advance(); });
        auto stopper = std::async(std::launch::async, [&] {
            reached.wait();
            facade.stopGenerateIndexData("any");
        });
        run();
        // If the run took too few steps, nobody has opened the latch yet, and the stopper would
        // wait forever.
        reached.open();
        stopper.get();
        // The hook refers to locals of this round and would also count the file calls of the
        // checks below.
        standin::setTextConversion({});

        EXPECT_EQ(reports.back(), progress(100));
        const std::string outcome = stateOf("OLD") + " " + stateOf("NEW") + " " + read(kCatalogue);
        // Either both sets are new or "NEW" is absent from disk and catalogue alike. An
        // incremental run may also have finished "OLD" before the stop took effect.
        EXPECT_THAT(outcome, testing::AnyOf("new new NEW\r\nOLD\r\n",
                                            isFull() ? "none none OLD\r\n" : "old none OLD\r\n",
                                            isFull() ? "" : "new none OLD\r\n"));
        // Steps count from 0, so a run of 5 steps never reaches step 5 and the search is over.
        if (steps <= step) break;
        restart(before);
    }
}

}  // namespace
