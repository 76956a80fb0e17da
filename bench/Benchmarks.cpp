// Each piece of work with its yardstick. Files go into "bench-data" in the current directory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <stdexcept>
#include <unordered_map>

#include "engine/IndexData.h"
#include "host/standin/StandIn.h"

namespace {

constexpr int kStocks = 5000;
constexpr int kTimes = 2500;
// The codes run from "600000" to "604999", so a code less this number is the stock's position from
// 0 to 4999.
constexpr int kFirstCode = 600'000;
// 5,000 x 2,500 x 6 is 75,000,000 bytes. plainWrite writes exactly this much, and plainRead fails
// if the generated file holds less.
constexpr std::size_t kFileSize = std::size_t{kStocks} * kTimes * 6;
constexpr const char* kDirectory = "bench-data";

se::StockList stockList(const std::string& group = "SH", const std::string& prefix = "") {
    se::StockList stocks;
    for (int s = 0; s < kStocks; ++s)
        stocks[group].push_back(prefix + std::to_string(kFirstCode + s));
    return stocks;
}

// Gives "SH600000" to "SH604999", the form in which the queries below name a stock.
std::vector<std::string> stockKeys() {
    return stockList("", "SH").at("");
}

// The times are plain counters from 1 to count, so every time from 1 to 2,500 exists in each data
// set here.
std::vector<long long> timeList(int count) {
    std::vector<long long> times(count);
    std::iota(times.begin(), times.end(), 1);
    return times;
}

// Runs the work on the clock and the preparation off it, from memory that is new each time.
template <class Prepare, class Work>
void measure(benchmark::State& state, const Prepare& prepare, const Work& work) {
    while (state.KeepRunning()) {
        state.PauseTiming();
        prepare();
        // Hands freed heap pages back to the system, so the work has to fault its memory in again
        // instead of reusing what the last pass left.
        malloc_trim(0);
        state.ResumeTiming();
        // A failed pass would give a meaningless time, so it ends the whole run: main catches the
        // exception and returns 1.
        if (!work()) throw std::runtime_error("the work failed");
    }
}

// Ranking

se::IndexStorage normalValues(float deviation) {
    se::IndexStorage set("");
    set.setStockList(stockList());
    set.setTimeList(timeList(kTimes));
    set.setIndexList({""});
    // The fixed seed gives resort and plainSort the same values for the same deviation.
    std::mt19937 random(1);
    std::normal_distribution<float> normal(0, deviation);
    const auto block = set.createStorage();
    std::generate_n(block->values, kStocks * kTimes, [&] { return normal(random); });
    // Writing every rank here keeps the first touch of those pages out of the timed loops.
    std::fill_n(block->ranks, kStocks * kTimes, 1);
    return set;
}

// Ranks all 2,500 times in one pass. The storage is built before the loop and so is not timed.
void resort(benchmark::State& state, float deviation) {
    se::IndexStorage set = normalValues(deviation);
    while (state.KeepRunning()) {
        for (const long long time : set.getTimeList()) set.resort(time);
    }
}

// The yardstick for resort: for each time it copies the values out beside their positions, sorts
// them, and writes the ranks back by position. The copying and writing back are timed too.
void plainSort(benchmark::State& state, float deviation) {
    struct Item {
        float value;
        short position;
    };
    // Larger values come first, and values that are not finite come after all finite ones.
    const auto ranksBefore = [](const Item& a, const Item& b) {
        if (!std::isfinite(a.value)) return false;
        if (!std::isfinite(b.value)) return true;
        const double difference = a.value - b.value;
        return std::abs(difference) <= 1e-5 ? a.position < b.position : difference > 0;
    };
    const auto block = normalValues(deviation).getStorage();
    std::vector<Item> items(kStocks);
    while (state.KeepRunning()) {
        for (int t = 0; t < kTimes; ++t) {
            for (short s = 0; s < kStocks; ++s) items[s] = {block->values[block->offset(t, s)], s};
            std::sort(items.begin(), items.end(), ranksBefore);
            short rank = 0;
            // The counter is raised before it is stored, so the first item gets rank 1 and the
            // last 5000, which a short can hold.
            for (const Item& item : items) block->ranks[block->offset(t, item.position)] = ++rank;
        }
    }
}

// Generating

// A client whose formula service has every stock's own random result ready.
class InstantClient : public quoter::IQuoteSub {
public:
    // Prepares every answer in advance, so that generating spends next to nothing on the service.
    // Each stock gets one column with as many values as there are bar times, which the evaluator
    // needs to pair them up.
    explicit InstantClient(int timeCount) : days(timeList(timeCount)) {
        std::mt19937 random(1);
        std::normal_distribution<float> normal(0, 10);
        for (auto& result : results) {
            result = boost::make_shared<se::RPCFormulaResult>();
            result->barTimes.reserve(days.size());
            for (const long long day : days) result->barTimes.emplace_back(day, 0);
            for (double& value : result->valueColumns.emplace_back(days.size()))
                value = normal(random);
        }
        // The evaluator looks up the second name, "X", among the formula's outputs, so it must
        // match the name in the outputs member.
        request.varList = {{"BENCH", "X"}};
        request.period = 86'400'000;
        // The deleter does nothing because the client is a local variable of its benchmark, and
        // the shared pointer must not delete it.
        standin::setQuoteSubscriber(boost::shared_ptr<IQuoteSub>(this, [](IQuoteSub*) {}));
        standin::setFormulaService([this](const auto& asked, auto& meta, auto& result) {
            meta = outputs;
            result = results[std::stoi(asked.stockCode) - kFirstCode];
        });
        data.init(kDirectory);
        // Data can be here already if an earlier run ended before its destructor removed the
        // directory.
        data.deleteData("BENCH");
    }

    ~InstantClient() override {
        // Comes first because the hooks refer to members that are about to be destroyed.
        standin::reset();
        std::error_code ignored;
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(kDirectory, ignored);
    }

    // Success means that the last progress report said 100 percent. If none arrives, last stays 0
    // and the pass counts as failed.
    bool generate() {
        int last = 0;
        data.generateData(request, stocks, [&](int, int percent, const auto&) { last = percent; });
        return last == 100;
    }

    boost::shared_ptr<quoter::StockInfo> getStockInfo(const std::string&,
                                                      const std::string&) override {
        // For a VBA formula the evaluator takes a missing stock as one listed at time 0, so the
        // request starts there.
        return nullptr;
    }
    // The trade days are the very times of the bars, so each bar falls on a day.
    std::vector<long long> getTradeDays(const std::string&) override { return days; }
    std::vector<long long> getBarOffsets(const std::string&, long long) override { return {}; }

    se::IndexData data;

private:
    std::vector<long long> days;
    se::StockList stocks = stockList();
    se::RPCIndexDataParam request;
    // One output, "X", whose values are in column 0. All stocks share this object.
    boost::shared_ptr<se::RPCFormulaMetaResult> outputs =
        boost::make_shared<se::RPCFormulaMetaResult>(se::RPCFormulaMetaResult{{"X"}, {{0}}});
    // An int does not convert to a pointer, so the braces make kStocks null pointers rather than a
    // list of one. The constructor fills them.
    std::vector<boost::shared_ptr<se::RPCFormulaResult>> results{kStocks};
};

// Skips word by word to the key, which must include its colon, and reads the number after it. If
// the key is missing the stream has failed and the result is 0.
double statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    double kibibytes = 0;
    for (std::string word; status >> word && word != key;) continue;
    status >> kibibytes;
    return kibibytes * 1024;
}

void generate(benchmark::State& state, int timeCount) {
    InstantClient client(timeCount);
    // Without this, memory freed while the client was built would count as resident and hide part
    // of the growth.
    malloc_trim(0);
    // The temporary stream is closed at the end of the statement, so the reset has taken place
    // before the next line reads the status.
    std::ofstream("/proc/self/clear_refs") << "5";  // Resets the peak.
    const double resident = statusBytes("VmRSS:");
    measure(
        state, [&] { client.data.deleteData("BENCH"); }, [&] { return client.generate(); });
    // Growth from the resident size to the peak, spread over the values. With 2,500 times there
    // are 12,500,000 values, so a growth of 125,000,000 bytes shows as 10.
    state.counters["bytesPerValue"] = (statusBytes("VmHWM:") - resident) / kStocks / timeCount;
}

void plainWrite(benchmark::State& state) {
    const char* path = "bench-plain-write";
    const std::vector<char> bytes(kFileSize, 'x');
    const auto writeAndSync = [&] {
        const int file = creat(path, 0600);
        // A short write counts as failure. The sync makes the time include getting the data to the
        // device, not just into the page cache.
        const bool written = write(file, bytes.data(), kFileSize) == kFileSize && fsync(file) == 0;
        // close stands first so that it runs even if writing failed.
        return close(file) == 0 && written;
    };
    measure(
        state, [&] { unlink(path); }, writeAndSync);
    unlink(path);
}

// Querying

void firstQuery(benchmark::State& state) {
    InstantClient client(kTimes);
    client.generate();
    // Storage is dropped off the clock before each pass, so each timed query is a first one. A
    // rank above 0 counts as success.
    measure(
        state, [&] { client.data.cleanStorage("BENCH"); },
        [&] { return client.data.stockCodeRank("BENCH", 1, "SH600000") > 0; });
}

void plainRead(benchmark::State& state) {
    InstantClient client(kTimes);
    client.generate();
    const std::string path = client.data.getIndexData("BENCH")->getDataPath() + "/data";
    std::unique_ptr<char[]> memory;
    const auto readWhole = [&] {
        // new char[] leaves the bytes unset, so the pages are first touched by the read itself and
        // not by a clearing pass before it.
        memory.reset(new char[kFileSize]);
        const int file = open(path.c_str(), O_RDONLY);
        const bool whole = read(file, memory.get(), kFileSize) == kFileSize;
        return close(file) == 0 && whole;
    };
    measure(
        state, [&] { memory.reset(); }, readWhole);
}

template <class Query>
void forAllStocksInTurn(benchmark::State& state, const Query& query) {
    const std::vector<std::string> keys = stockKeys();
    // One query before the loop does any loading, so that the loop times warm queries only.
    query(keys.front());
    // A round of all stocks counts as kStocks iterations, so the reported time is that of one
    // query. The 5,000,000 iterations of manyCalls make 1,000 rounds.
    while (state.KeepRunningBatch(kStocks)) {
        for (const std::string& key : keys) benchmark::DoNotOptimize(query(key));
    }
}

void warmRank(benchmark::State& state) {
    InstantClient client(kTimes);
    client.generate();
    // Built once here, so that no call pays for making a string from a literal.
    const std::string name = "BENCH";
    forAllStocksInTurn(state,
                       [&](const auto& key) { return client.data.stockCodeRank(name, 1000, key); });
}

void warmValue(benchmark::State& state) {
    InstantClient client(kTimes);
    client.generate();
    const std::string name = "BENCH";
    const std::string series;
    forAllStocksInTurn(state, [&](const auto& key) {
        return client.data.getSingleValue(name, key, 1000, series);
    });
}

void plainLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> positions;
    // The size is taken before the insertion, so the keys get 0 to 4999 in order.
    for (const std::string& key : stockKeys()) positions.emplace(key, positions.size());
    forAllStocksInTurn(state, [&](const auto& key) { return positions.find(key)->second; });
}

// With a single iteration, each repetition calls the function anew, so every ranking starts from
// freshly built storage whose ranks are all 1.
void onePass(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

// Real time is used because waiting for the disk would not show in processor time.
void fivePasses(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

void manyCalls(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(5'000'000);
}

BENCHMARK_CAPTURE(resort, wide, 10.0F)->Apply(onePass);
BENCHMARK_CAPTURE(plainSort, wide, 10.0F)->Apply(onePass);
BENCHMARK_CAPTURE(resort, dense, 0.02F)->Apply(onePass);
BENCHMARK_CAPTURE(plainSort, dense, 0.02F)->Apply(onePass);
BENCHMARK_CAPTURE(generate, x1, kTimes)->Apply(fivePasses);
BENCHMARK_CAPTURE(generate, x4, 4 * kTimes)->Apply(fivePasses);
BENCHMARK(plainWrite)->Apply(fivePasses);
BENCHMARK(firstQuery)->Apply(fivePasses);
BENCHMARK(plainRead)->Apply(fivePasses);
BENCHMARK(warmRank)->Apply(manyCalls);
BENCHMARK(warmValue)->Apply(manyCalls);
BENCHMARK(plainLookup)->Apply(manyCalls);

}  // namespace
