// Replaces operator new, and so is a program of its own: the sanitizers keep theirs in the others.

#include <log4cxx/logger.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/Client.h"

namespace {

// The allocation that finds this at zero fails.
std::atomic<long long> allocationsLeft{-1};

// Runs the action, of whose allocations the nth (from 0) fails. False if it made fewer.
template <class Action>
bool failAllocation(int n, const Action& action) {
    // With n = 2 the allocations find 2, 1 and 0: the third fails and leaves -1, so the result is
    // true. After only two allocations 0 is left, and the result is false. Setting -1 again
    // disarms the counter for the code that follows.
    allocationsLeft = n;
    try {
        action();
    } catch (const std::bad_alloc&) {
        // The tests look at what it left behind.
    }
    return allocationsLeft.exchange(-1) < 0;
}

TEST(OutOfMemory, ReshapingLeavesTheDataSetAsItWas) {
    const std::vector<std::function<void(se::IndexStorage&)>> reshapes = {
        [](auto& set) {
            set.resetTimeList({20, 30});
        },
        [](auto& set) {
            set.resetIndexList({"", "new"});
        },
        [](auto& set) {
            set.resetStockList({"SH1", "SZ1"});
        },
        [](auto& set) {
            set.setValue(15, {{"SH0", 9}}, "");
        },
        [](auto& set) {
            set.setValue(10, {{"SH0", 9}}, "");
        },
    };
    // Fails the first allocation, then the second, and so on, until the reshape runs to its end.
    // One set serves all rounds, because each failure must leave it unchanged.
    for (const auto& reshape : reshapes) {
        auto set = makeDataSet("", numberedStocks(2), {10, 20}, {1, 2, 3, 4});
        const Table before = Table::of(set);
        int n = 0;
        for (; failAllocation(n, [&] { reshape(set); }); ++n) {
            ASSERT_EQ(Table::of(set), before) << n;
            ASSERT_EQ(set.getIndexList(), Strings{""}) << n;
            ASSERT_EQ(*set.value(20, "SH1", ""), 4) << n;
        }
        EXPECT_GT(n, 0) << "the library does not use this operator new";
        EXPECT_FALSE(Table::of(set) == before);
    }
}

using Allocation = Client;

// Runs both pipelines with each allocation failing in turn. What is stored afterwards must be the
// newer table, or the older one if progress stopped short of 100. Only `refreshData` may also
// leave no data file, and only before it reports 100.
TEST_F(Allocation, AGenerationThatRunsOutOfMemoryLeavesNothingWrong) {
    log4cxx::Logger::getLogger("LumoStdFile")->setLevel(log4cxx::Level::getOff());
    const se::StockList stocks = numberedStocks(2);
    const auto request = requestFor({"a"});
    facade.generateData(request, stocks, {});
    const Table older = stored("A");
    const Tree before = tree();
    quotes->days = {20, 30};
    for (const auto pipeline : {&se::IndexData::addRefreshData, &se::IndexData::refreshData}) {
        (facade.*pipeline)(request, stocks, {});
        // The undisturbed run supplies the table to expect; every round then starts again from the
        // files as they were before it.
        const Table newer = stored("A");
        for (int n = 0;; ++n) {
            restore(before);
            int last = 0;
            const se::ProgressCallback note = [&](int, int percent, const auto&) {
                last = percent;
            };
            if (!failAllocation(n, [&] { (facade.*pipeline)(request, stocks, note); })) break;
            const bool mayLoseValues = pipeline == &se::IndexData::refreshData && last != 100;
            if (mayLoseValues && !exists("A_Kelp/data")) continue;
            ASSERT_TRUE(stored("A") == newer || (last != 100 && stored("A") == older)) << n;
        }
    }
}

TEST_F(Allocation, WarmQueriesNeedNone) {
    const std::string name = "a name too long for a small string";
    const Strings stocks = {"a long market name 1", "a long market name 2"};
    facade.generateData(requestFor({name}), {{"a long market name ", {"1", "2"}}}, {});
    // Whatever the first query has to set up happens here, outside the counted part.
    facade.stockCodeRank(name, 0, "");
    double sum = 0;
    // Failing allocation 0 means that a single one is too many. The names are too long for the
    // buffer inside a string, so a copy of one would be noticed.
    EXPECT_FALSE(failAllocation(0, [&] {
        for (const std::string& stock : stocks) {
            sum +=
                facade.stockCodeRank(name, 15, stock) + facade.getSingleValue(name, stock, 25, "");
        }
    }));
    EXPECT_EQ(sum, 2 + 21 + 1 + 22);
}

}  // namespace

// Kept out of line, or the compiler takes the pairing of new with free for a mistake.
[[gnu::noinline]] void* operator new(std::size_t size) {
    // The counter goes down on every call, armed or not. From -1 it only moves further from zero,
    // so allocations after the failing one succeed again.
    void* memory = allocationsLeft-- == 0 ? nullptr : std::malloc(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

// Both forms are replaced to match the malloc in operator new.
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
