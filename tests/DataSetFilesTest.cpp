/*
 * Saves, damages, reloads and removes data sets in the sandbox directory and checks both the
 * return codes and what is left on disk. The config holds the lists and the data file the numbers,
 * and the two must still agree when a save is cut short. The later tests therefore save one small
 * set, take a snapshot of the directory, disturb a second save and compare.
 */
#include <filesystem>

#include "tests/support/Sandbox.h"

namespace {

using se::IndexStorage;

class DataSetFiles : public Sandbox {
protected:
    IndexStorage older = makeDataSet(root, {{"SH", {"1", "2"}}}, {10, 20}, {1, 2, kNaN, -kInf});
    IndexStorage newer = makeDataSet(root, {{"SZ", {"3", "4"}}}, {30, 40}, {8, 7, 5, 6});
};

TEST_F(DataSetFiles, ValuesAndRanksAlternateByTime) {
    auto set =
        makeDataSet(root, numberedStocks(2), {1, 2}, {1, 2, 3, 0, kNaN, 6, 7, kInf}, {"a", "b"});
    ASSERT_EQ(set.save(), 0);
    EXPECT_EQ(list(), (Strings{"config", "data"}));
    // A time takes 4 floats and then 4 shorts. Ranks run per series across the stocks, largest
    // value first: at time 1 series a holds 1 and 3, which gives 2 and 1. At time 2 NaN comes
    // behind 7, and infinity behind 6 although it is greater.
    EXPECT_EQ(read("data"), bytesOf<float>({1, 2, 3, 0}) + bytesOf<short>({2, 1, 1, 2}) +
                                bytesOf<float>({kNaN, 6, 7, kInf}) + bytesOf<short>({2, 1, 1, 2}));
    EXPECT_EQ(Table::load(root), Table::of(set));
}

TEST_F(DataSetFiles, TimesNotHeldInFullLoadAsZero) {
    ASSERT_EQ(newer.save(), 0);
    const std::string bytes = read("data") + "ignored";
    // One time takes 12 bytes here, so the file proper has 24. At 31 the surplus is ignored, at 23
    // the second time lacks one byte and becomes zero as a whole, and at 8 the first time lacks
    // its ranks and loses its values too.
    const std::vector<std::tuple<std::size_t, Floats, Ranks>> cases = {
        {31, {8, 7, 5, 6}, {1, 2, 2, 1}},
        {23, {8, 7, 0, 0}, {1, 2, 0, 0}},
        {8, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& [size, values, ranks] : cases) {
        write("data", bytes.substr(0, size));
        EXPECT_EQ(newer.loadData(newer.getStorage()), 0);
        EXPECT_EQ(Table::of(newer), (Table{newer.getStockList(), {30, 40}, values, ranks}));
    }
    erase("data");
    EXPECT_EQ(older.loadData(older.getStorage()), -3);
    EXPECT_EQ(older.getStorage()->values[0], 1);
    EXPECT_EQ(Table::load(root).ranks, Ranks(4, 0));
    EXPECT_EQ(IndexStorage(path("nowhere")).load(), 0);
}

TEST_F(DataSetFiles, ABlockThatDoesNotFitIsNeitherSavedNorLoaded) {
    EXPECT_EQ(older.saveData(nullptr), -1);
    EXPECT_EQ(older.loadData(nullptr), -1);
    // The copies share a block of 2 times, 2 stocks and 1 series that does not follow a changed
    // list. The check must precede the writing of the config, or the directory would not stay
    // empty.
    std::vector<IndexStorage> misfits(4, older);
    misfits[0].setStockList({});
    misfits[1].setTimeList({10});
    misfits[2].setIndexList({"a", "b"});
    misfits[3].setIndexList({});
    misfits[3].createStorage();
    for (IndexStorage& set : misfits) {
        EXPECT_EQ(set.save(), -2);
        EXPECT_EQ(set.saveData(older.getStorage()), -2);
        EXPECT_EQ(set.loadData(older.getStorage()), -2);
    }
    EXPECT_EQ(list(), Strings{});

    older.releaseStorage();
    EXPECT_EQ(older.save(), 0);
    EXPECT_EQ(list(), Strings{"config"});
}

TEST_F(DataSetFiles, FailedWriteKeepsThePreviousFiles) {
    ASSERT_EQ(older.save(), 0);
    const Tree before = tree();
    // The data needs 30 * 30 * 6 = 5400 bytes, while the config stays under 5000, so the larger
    // limit stops only the data.
    auto large = makeDataSet(root, numberedStocks(30), Times(30, 1), Floats(900));
    const auto limited = [](rlim_t bytes, const auto& action) {
        const FileSizeLimit limit(bytes);
        return action();
    };
    EXPECT_EQ(limited(100, [&] { return large.saveConfig(); }), -1);
    EXPECT_EQ(limited(100, [&] { return large.save(); }), -1);
    EXPECT_EQ(limited(5000, [&] { return large.saveData(large.getStorage()); }), -4);
    EXPECT_EQ(limited(5000, [&] { return large.save(); }), -4);
    EXPECT_EQ(tree(), before);
}

// In both cases the file then closes without complaint.
TEST_F(DataSetFiles, SoDoesAWriteThatFailsMidwayOrCannotBeSynced) {
    ASSERT_EQ(older.save(), 0);
    const Tree before = tree();
    auto large = makeDataSet(root, numberedStocks(20'000), {1, 2, 3, 4, 5}, Floats(100'000));
    {
        // The first time alone takes 20,000 * 6 = 120,000 bytes, so the limit falls among its
        // ranks, after 80,000 bytes of values.
        const FileSizeLimit limit(100'000);
        EXPECT_EQ(large.saveData(large.getStorage()), -4);
    }
    // A regular file that takes every write, and no sync.
    std::filesystem::create_symlink("/proc/thread-self/comm", path("data.tmp"));
    EXPECT_EQ(newer.saveData(newer.getStorage()), -4);
    EXPECT_EQ(tree(), before);
}

TEST_F(DataSetFiles, SaveReplacesBothFilesOrNeitherWhicheverCallFails) {
    ASSERT_EQ(older.save(), 0);
    std::set<int> results;
    for (const Tree& before : {tree(), Tree()}) {
        int result = 0;
        restore(before);
        for (int n = 0; failFileCall(n, [&] { result = newer.save(); }); ++n) {
            results.insert(result);
            if (result == 0) {
                EXPECT_EQ(Table::load(root), Table::of(newer)) << n;
            } else {
                EXPECT_EQ(tree(), before) << n;
            }
            restore(before);
        }
    }
    EXPECT_EQ(results, (std::set{-4, -1, 0}));
}

TEST_F(DataSetFiles, KilledSaveNeverPairsValuesWithTheWrongLists) {
    ASSERT_EQ(older.save(), 0);
    const Tree before = tree();
    std::set<std::string> outcomes;
    for (int n = 0; killAtFileCall(n, [&] { newer.save(); }); ++n) {
        const Table found = Table::load(root);
        // A set without a data file loads as zeros, so the files are looked for before the
        // contents are compared. Since neither set's values may stand beside the other's lists,
        // the old data has to go before the new config comes.
        outcomes.insert(!exists("config")           ? "no config"
                        : !exists("data")           ? "no values"
                        : found == Table::of(older) ? "old"
                        : found == Table::of(newer) ? "new"
                                                    : "wrong");
        EXPECT_EQ(newer.remove(), 0);
        EXPECT_EQ(list(), Strings{}) << "leftovers go with the data set";
        restore(before);
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"old", "no values", "new"}));
}

TEST_F(DataSetFiles, RemovalStopsAtTheFirstFailure) {
    write("config/obstacle", "");
    write("data", "");
    EXPECT_EQ(older.loadConfig(), -1);
    EXPECT_EQ(older.remove(), -1);
    // The 1 shows that the data was still there, so remove takes the config first and stops when
    // that fails.
    EXPECT_EQ(older.removeData(), 1);
    EXPECT_EQ(older.removeData(), 0);
}

}  // namespace
