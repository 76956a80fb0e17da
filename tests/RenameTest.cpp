// What a rename leaves when it is interrupted, and what trying again makes of that.

#include "tests/support/Client.h"

namespace {

// "A" is to become "B", whose directory is missing or holds an uncatalogued data set.
class Rename : public Client {
protected:
    Rename() {
        facade.generateData(requestFor({"a"}), numberedStocks(2), {});
        whole = stored("A");
        freeTarget = tree();
        makeDirectory("B_Kelp");
        // This B differs from A in stocks and values, so it cannot be mistaken for the renamed
        // data set.
        EXPECT_EQ(makeDataSet(path("B_Kelp"), {{"SZ", {"8", "9"}}}, {1, 2}, Floats(4)).save(), 0);
        strayTarget = tree();
    }

    // The facade holds the catalogue in memory, so it must reload once the files are put back.
    void restart(const Tree& files) {
        restore(files);
        facade.reload();
    }

    // The names that the next process would list: "A+" has the data set, "A-" has no values.
    std::string listed() const {
        // A separate store sees just the files, not what the facade still holds. A "?" marks
        // values other than the original ones.
        se::IndexManage next;
        next.init(root);
        next.load();
        std::string text;
        for (const std::string& name : next.getDataTable()) {
            text += name + (!exists(name + "_Kelp/data") ? "-" : stored(name) == whole ? "+" : "?");
        }
        return text;
    }

    // With a catalogue of its own, which is saved only afterwards.
    int renameInTheStore() const {
        se::IndexManage manage;
        manage.init(root);
        manage.load();
        const int result = manage.renameData("a", "b");
        manage.save();
        return result;
    }

    Table whole;
    Tree freeTarget;
    Tree strayTarget;
};

TEST_F(Rename, AKilledProcessLeavesTheDataSetWholeAndListed) {
    for (const Tree& before : {freeTarget, strayTarget}) {
        std::set<std::string> states;
        restart(before);
        for (int n = 0; killAtFileCall(n, [&] { facade.renameData("a", "b"); }); ++n) {
            states.insert(listed());
            facade.reload();
            facade.renameData("a", "b");
            facade.shutdown();
            // The retry need not finish: once both names are listed, "b" counts as taken.
            EXPECT_THAT(listed(), testing::AnyOf("A+B-", "A-B+", "B+")) << n;
            restart(before);
        }
        // The states show the order of the steps: B is listed beside A, the data moves, then A
        // leaves the catalogue. A kill at any point thus leaves one listed name with the values. A
        // stray B loses its own values before it is listed, or "B?" would turn up here.
        states.erase("B+");
        EXPECT_EQ(states, (std::set<std::string>{"A+", "A+B-", "A-B+"}));
    }
}

TEST_F(Rename, SoDoesAFailureOfAnyFileCall) {
    for (const Tree& before : {freeTarget, strayTarget}) {
        std::set<std::string> outcomes;
        bool done = false;
        restart(before);
        for (int n = 0; failFileCall(n, [&] { done = facade.renameData("a", "b"); }); ++n) {
            outcomes.insert((done ? "true " : "false ") + (tree() == before ? "same" : listed()));
            // There is no reload here: the same facade goes on from what it has in memory, and the
            // rename ends at B alone.
            facade.renameData("a", "b");
            facade.shutdown();
            EXPECT_EQ(listed(), "B+") << n;
            restart(before);
        }
        // In "false A-B+" the data has moved, but A is still in the catalogue on disk.
        EXPECT_EQ(outcomes, (std::set<std::string>{"false same", "false A-B+", "true B+"}));
    }
}

TEST_F(Rename, NothingMovesIfTheCatalogueCannotBeWritten) {
    for (Tree before : {freeTarget, strayTarget}) {
        // The trailing slash makes this a directory, which blocks the catalogue's temporary file.
        before[kCatalogue + std::string(".tmp/")] = "";
        restart(before);
        // The tree is compared during the run as well, so that a move undone later could show.
        standin::setTextConversion([&](std::string&) { EXPECT_EQ(tree(), before); });
        EXPECT_FALSE(facade.renameData("a", "b"));
        standin::setTextConversion({});
        EXPECT_EQ(tree(), before);
        EXPECT_EQ(facade.getDataList(), Strings{"A"});
    }
}

TEST_F(Rename, AnUnknownOrTakenNameDoesNotWriteTheCatalogue) {
    facade.creatData("b");
    write(kCatalogue, "untouched");
    EXPECT_FALSE(facade.renameData("unknown", "c"));
    EXPECT_FALSE(facade.renameData("a", "b"));
    EXPECT_EQ(read(kCatalogue), "untouched");
    // A change of case alone does not count as a taken name, so it succeeds and rewrites the
    // catalogue.
    EXPECT_TRUE(facade.renameData("a", "A"));
    EXPECT_EQ(read(kCatalogue), "A\r\nB\r\n");
}

TEST_F(Rename, TheStoreAloneCanBeKilledAndAskedAgain) {
    std::set<int> results;
    for (const Tree& before : {freeTarget, strayTarget}) {
        restore(before);
        for (int n = 0; killAtFileCall(n, [&] { renameInTheStore(); }); ++n) {
            // A kill after the move leaves A listed without values, so asking again gives -3 while
            // B is already whole.
            results.insert(renameInTheStore());
            EXPECT_EQ(stored("B"), whole) << n;
            restore(before);
        }
    }
    EXPECT_EQ(results, (std::set{-3, 0}));
}

TEST_F(Rename, ANameWithoutValuesNeverReplacesAWholeDataSet) {
    // A keeps its config but has no values, while the unlisted B is whole. Going ahead would cost
    // B its values for nothing, so the store answers -3.
    erase("A_Kelp/data");
    const Tree before = tree();
    EXPECT_EQ(renameInTheStore(), -3);
    for (int n = 0; failFileCall(n, [&] { EXPECT_FALSE(facade.renameData("a", "b")); }); ++n) {
        ASSERT_EQ(tree(), before) << n;
    }
    EXPECT_EQ(tree(), before);
}

}  // namespace
