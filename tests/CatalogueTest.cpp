/*
 * Checks IndexManage against real files in a sandbox: a catalogue of names, and a directory with
 * the suffix "_Kelp" for each data set. The fixture points the manager at the sandbox root. Its
 * helpers save a small data set and return its table, or read back the name in a stored config.
 * Many tests compare whole listings or trees, so that a file left behind or lost fails them just
 * as a wrong return value does.
 */
#include "host/standin/StandIn.h"
#include "store/IndexManage.h"
#include "tests/support/Sandbox.h"

namespace {

using Names = std::set<std::string>;
using namespace std::string_literals;

class Catalogue : public Sandbox {
protected:
    Catalogue() { manage.init(root); }

    Table store(const std::string& name) {
        // createData also makes the directory that the save below writes to.
        const std::string directory = manage.createData(name).first->getDataPath();
        auto set = makeDataSet(directory, numberedStocks(2), {10}, {1, 2});
        set.setVarName(name);
        EXPECT_EQ(set.save(), 0);
        return Table::of(set);
    }

    std::string storedName(const std::string& name) {
        const auto set = manage.getData(name);
        EXPECT_EQ(set->loadConfig(), 0);
        return set->getVarName();
    }

    se::IndexManage manage;
};

TEST_F(Catalogue, LoadFoldsNamesAndMakesTheirDirectories) {
    EXPECT_EQ(manage.load(), -1);
    // Four names remain: the single blank, MOM (listed twice in different case), 动量 and ABC. Empty
    // lines are skipped, and the names with a slash or a carriage return inside are refused.
    write(kCatalogue, "mom\r\n\r\n动量\n \n../up\r\nbad\rline\r\nMOM\nAbc");
    EXPECT_EQ(manage.load(), 4);
    EXPECT_EQ(manage.save(), 0);
    EXPECT_EQ(read(kCatalogue), " \r\nABC\r\nMOM\r\n动量\r\n");
    EXPECT_EQ(list(), (Strings{" _Kelp", "ABC_Kelp", "MOM_Kelp", kCatalogue, "动量_Kelp"}));

    write(kCatalogue, "new\r\n");
    // load adds to the four names already held, while reLoad starts from the file alone.
    EXPECT_EQ(manage.load(), 5);
    EXPECT_EQ(manage.reLoad(), 1);
}

TEST_F(Catalogue, NamesIgnoreCaseAndDirectoriesNeedNoEntry) {
    EXPECT_EQ(manage.createData("ma5").second, 1);
    EXPECT_EQ(manage.createData("Ma5").second, 0);
    EXPECT_EQ(manage.createData("").second, 1);
    // With the suffix this becomes ".._Kelp", an ordinary directory name.
    EXPECT_EQ(manage.createData("..").second, 1);
    EXPECT_EQ(list(), (Strings{".._Kelp", "MA5_Kelp", "_Kelp"}));
    EXPECT_TRUE(manage.isDataExist("mA5"));

    // Forgetting drops the entry but leaves the directory, through which getData still finds the
    // set.
    EXPECT_EQ(manage.forgetData("ma5"), 1);
    EXPECT_FALSE(manage.isDataExist("ma5"));
    EXPECT_EQ(manage.getData("ma5")->getDataPath(), path("MA5_Kelp"));
    EXPECT_EQ(manage.getData("other"), nullptr);
}

TEST_F(Catalogue, UnsafeNamesAndOccupiedPathsAreRefused) {
    store("a");
    write("FILE_Kelp", "mine");
    makeDirectory("SUB/DIR_Kelp");
    const Tree before = tree();
    // The directory for "sub/dir" exists and "file" is taken by a plain file, so neither is
    // refused merely for being absent. The suffix on "x\0y" keeps the string from ending at its
    // null character.
    for (const std::string& name :
         Strings{"sub/dir", "../x", "x\\y", "x\0y"s, "x\r", "x\ny", "file"}) {
        const auto [set, status] = manage.createData(name);
        EXPECT_EQ(set, nullptr) << name;
        EXPECT_EQ(status, -1) << name;
        EXPECT_EQ(manage.getData(name), nullptr) << name;
        EXPECT_EQ(manage.renameData("a", name), -3) << name;
    }
    EXPECT_EQ(manage.getDataTable(), Names{"A"});
    EXPECT_EQ(tree(), before);
}

TEST_F(Catalogue, WithoutADataDirectoryEverythingFails) {
    Strings paths;
    // Records the paths handed to the conversion. None may be built on the missing root, as
    // "/A_Kelp" would be.
    standin::setTextConversion([&](std::string& text) { paths.push_back(text); });
    se::IndexManage unset;
    EXPECT_EQ(unset.load(), -1);
    EXPECT_EQ(unset.save(), -1);
    EXPECT_EQ(unset.createData("a").second, -1);
    EXPECT_EQ(unset.getData("a"), nullptr);
    EXPECT_EQ(unset.removeData("a"), 0);
    EXPECT_EQ(unset.renameData("a", "b"), -1);
    EXPECT_THAT(paths, testing::Each(""));
}

TEST_F(Catalogue, FailedSaveKeepsThePreviousFile) {
    write(kCatalogue, "OLD\r\n");
    manage.createData("newer");
    const Tree before = tree();
    int result = 0;
    {
        // The new catalogue, "NEWER\r\n", needs 7 bytes and cannot be completed.
        const FileSizeLimit limit(3);
        result = manage.save();
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(tree(), before);
}

TEST_F(Catalogue, RemoveTakesItsOwnFilesOnly) {
    store("a");
    store("b");
    // Temporary files count as the data set's own, but a foreign file keeps its directory alive.
    write("A_Kelp/data.tmp", "left by a killed process");
    write("B_Kelp/notes", "the user's");
    EXPECT_EQ(manage.removeData("a"), 1);
    EXPECT_EQ(manage.removeData("b"), 1);
    EXPECT_EQ(manage.removeData("b"), 0);
    EXPECT_EQ(tree(), (Tree{{"B_Kelp/", ""}, {"B_Kelp/notes", "the user's"}}));
}

TEST_F(Catalogue, RenameMovesTheFilesAndRewritesTheName) {
    const Table stored = store("a");
    store("taken");
    write("A_Kelp/config.tmp", "left by a killed process");
    // A change of case alone is no rename. An unknown source gives -1, a name already in use -2.
    EXPECT_EQ(manage.renameData("a", "A"), 0);
    EXPECT_EQ(manage.renameData("unknown", "b"), -1);
    EXPECT_EQ(manage.renameData("a", "Taken"), -2);
    EXPECT_EQ(manage.renameData("a", "b"), 0);
    EXPECT_EQ(manage.getDataTable(), (Names{"B", "TAKEN"}));
    EXPECT_EQ(list(), (Strings{"B_Kelp", "TAKEN_Kelp"}));
    EXPECT_EQ(Table::load(path("B_Kelp")), stored);
    EXPECT_EQ(storedName("b"), "B");
}

TEST_F(Catalogue, RenameKeepsAnUnreadableConfigAndAdoptsNoStrayValues) {
    manage.createData("a");
    write("A_Kelp/config", "{ broken");
    // Set A has no values, so this file would pass for its data after the rename if it were not
    // removed.
    write("B_Kelp/data", "stray");
    EXPECT_EQ(manage.renameData("a", "b"), 0);
    EXPECT_EQ(tree(), (Tree{{"B_Kelp/", ""}, {"B_Kelp/config", "{ broken"}}));

    // Without a config to carry over, the rename writes one that holds the new name.
    erase("B_Kelp/config");
    EXPECT_EQ(manage.renameData("b", "c"), 0);
    EXPECT_EQ(storedName("c"), "C");
}

TEST_F(Catalogue, RenameIsDoneOrUndoneWhicheverCallFails) {
    const Table stored = store("a");
    const se::IndexManage original = manage;
    const Tree freeTarget = tree();
    write("B_Kelp/data", "stray");
    std::set<int> results;
    // Runs once with the target free and once with a stray file in its place. Each round restores
    // both the files and the manager, then fails the next file call, until a rename meets no
    // failure.
    for (const Tree& before : {freeTarget, tree()}) {
        int result = 0;
        for (int n = 0;; ++n) {
            restore(before);
            manage = original;
            if (!failFileCall(n, [&] { result = manage.renameData("a", "b"); })) break;
            results.insert(result);
            EXPECT_EQ(manage.getDataTable(), Names{result == 0 ? "B" : "A"}) << n;
            EXPECT_TRUE(result == 0 ? Table::load(path("B_Kelp")) == stored : tree() == before)
                << n;
        }
    }
    // The round without a failure leaves the loop before its result is noted. So the 0 comes from
    // a rename that succeeded although one of its file calls failed.
    EXPECT_EQ(results, (std::set{-3, 0}));
}

TEST_F(Catalogue, EveryFileCallConvertsItsPathOnce) {
    // Paths are converted to GBK on their way to the system. One converted twice or not at all
    // would show up under another name in the listings below.
    const auto gbk = [](const std::string& text) { return recode(text, "UTF-8", "GBK"); };
    standin::setTextConversion([&](std::string& text) { text = gbk(text); });
    manage.init(path("扩展数据"));
    store("动量");
    // The second save goes over existing files, so replacing is covered as well as creating.
    const Table stored = store("动量");
    EXPECT_EQ(manage.renameData("动量", "反转"), 0);
    EXPECT_EQ(manage.save(), 0);
    EXPECT_EQ(manage.reLoad(), 1);
    EXPECT_EQ(Table::load(manage.getData("反转")->getDataPath()), stored);
    EXPECT_EQ(list(), Strings{gbk("扩展数据")});
    EXPECT_EQ(list(gbk("扩展数据/反转_Kelp")), (Strings{"config", "data"}));
    // Only the path is converted; the names inside the catalogue stay UTF-8.
    EXPECT_EQ(read(gbk("扩展数据/") + kCatalogue), "反转\r\n");
    EXPECT_EQ(manage.removeData("反转"), 1);
    EXPECT_EQ(list(gbk("扩展数据")), Strings{kCatalogue});
}

}  // namespace
