// A complete client on the stand-in host.

#include <log4cxx/basicconfigurator.h>
#include <log4cxx/logger.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "SyntheticMarket.h"
#include "engine/IndexData.h"
#include "host/standin/StandIn.h"

namespace {

using Facade = utils::CSingletonT<se::IndexData>;
using Clock = std::chrono::steady_clock;

constexpr const char* kName = "MOM20";

// A callback that draws a bar, and turns a failure into an exception.
se::ProgressCallback progressBar(const char* label) {
    // The label is printed and the clock started when the callback is made, before the generation
    // it is passed to begins.
    std::printf("%-24s[", label);
    return [drawn = 0, start = Clock::now()](int total, int percent,
                                             const std::string& message) mutable {
        if (total == 0) throw std::runtime_error(message);
        // One mark stands for four percent, so 50 percent makes 12 marks and 100 makes 25. `drawn`
        // lives in the callback between reports, so a repeated or lower percentage draws nothing.
        for (; drawn < percent / 4; ++drawn) std::putchar('#');
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        if (percent == total) std::printf("] %.2f s\n", elapsed.count());
        std::fflush(stdout);
    };
}

void generate(se::IndexData& data, SyntheticMarket& market) {
    se::RPCIndexDataParam request;
    request.luafile = "MOMENTUM";
    request.varList = {{kName, "MOM"}};
    request.period = SyntheticMarket::kDay;

    data.deleteData(kName);  // From an earlier run.
    // The calendar must have days before data is generated, as an empty one gives an empty grid.
    // 2609 weekdays are 521 weeks and 4 days, about ten years.
    market.trade(2609);
    data.generateData(request, SyntheticMarket::stocks(), progressBar("Generating ten years"));
    // Without new trading days, the refresh below would have nothing to add.
    market.trade(5);
    data.addRefreshData(request, SyntheticMarket::stocks(), progressBar("Adding five days"));
}

void query(se::IndexData& data) {
    std::vector<long long> days;
    data.getDataTradeList(kName, days);
    se::RPCExtendDataShowParam last;
    last.dataName = kName;
    // Needs at least one day in the data set, so `generate` has to come first.
    last.time = days.back();
    data.getExtendShowData(last);
    std::map<int, std::size_t> byRank;
    // The result lists run in parallel by stock, so this turns them round to find a stock's
    // position from its rank. A rank that is absent makes `at` throw below, which ends in the
    // handler of `main`.
    for (std::size_t s = 0; s < last.codeList.size(); ++s) byRank[last.rankList[s]] = s;

    std::printf("\nThe top ten on %s\n", SyntheticMarket::dateOf(last.time).c_str());
    for (int rank = 1; rank <= 10; ++rank) {
        const std::size_t s = byRank.at(rank);
        std::printf("%4d  %s  %+.2f%%\n", rank, last.codeList[s].c_str(), last.valueList[s]);
    }

    const std::string& leader = last.codeList[byRank.at(1)];
    std::printf("\nHow %s got there\n", leader.c_str());
    // Steps through the 21st, 16th, 11th, 6th and 1st day from the end, so the last line shows the
    // day of the table above. There must be at least 21 days, since the unsigned subtraction would
    // wrap.
    for (std::size_t t = days.size() - 21; t < days.size(); t += 5) {
        std::printf("  %s  rank %4d  %+6.2f%%\n", SyntheticMarket::dateOf(days[t]).c_str(),
                    data.stockCodeRank(kName, days[t], leader),
                    data.getSingleValue(kName, leader, days[t], ""));
    }

    const char* condition = "MOM20>=-1 and MOM20<=1";
    int matches = 0;
    for (const std::string& stock : last.codeList) {
        matches += data.stockCodeMatch(kName, last.time, condition, stock);
    }
    std::printf("\n%d stocks are up 20%% or more; %d satisfy \"%s\".\n",
                data.getBiggerStockNum(kName, last.time, 20), matches, condition);
}

}  // namespace

int main(int argc, char** argv) try {
    const char* directory = argc > 1 ? argv[1] : "demo-data";
    log4cxx::BasicConfigurator::configure();
    // Lower levels would write their lines into the middle of the progress bar.
    log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getError());

    const auto market = boost::make_shared<SyntheticMarket>();
    standin::setQuoteSubscriber(market);
    // The lambda's copy of the pointer keeps the market alive for as long as the service is
    // plugged in.
    standin::setFormulaService([market](const auto& request, auto& meta, auto& result) {
        market->momentum(request, meta, result);
    });

    se::IndexData& data = *Facade::instance();
    data.init(directory);
    data.setQuoteSubscriber(market);
    std::puts("20-day momentum of 5,000 stocks. The market is synthetic: seeded random walks.\n");
    generate(data, *market);
    query(data);
    std::printf("The data set is in %s.\n", directory);

    // `release` deletes the object that `data` refers to, so nothing may use `data` after it.
    data.shutdown();
    Facade::release();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "\n%s\n", error.what());
    return 1;
}
