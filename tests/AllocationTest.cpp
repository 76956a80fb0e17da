// Replaces operator new, and so is a program of its own: the sanitizers keep theirs in the others.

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
    for (const auto& reshape : reshapes) {
        auto set = makeDataSet("", numberedStocks(2), {10, 20}, {1, 2, 3, 4});
        const Table before = Table::of(set);
        for (int n = 0; failAllocation(n, [&] { reshape(set); }); ++n) {
            ASSERT_EQ(Table::of(set), before) << n;
            ASSERT_EQ(set.getIndexList(), Strings{""}) << n;
            ASSERT_EQ(*set.value(20, "SH1", ""), 4) << n;
        }
        EXPECT_FALSE(Table::of(set) == before);
    }
}

using Allocation = Client;

TEST_F(Allocation, WarmQueriesNeedNone) {
    const std::string name = "a name too long for a small string";
    const Strings stocks = {"a long market name 1", "a long market name 2"};
    facade.generateData(requestFor({name}), {{"a long market name ", {"1", "2"}}}, {});
    facade.stockCodeRank(name, 0, "");
    double sum = 0;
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
    void* memory = allocationsLeft-- == 0 ? nullptr : std::malloc(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
