#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "engine/IndexData.h"
#include "host/standin/StandIn.h"
#include "tests/support/Sandbox.h"

constexpr long long kDay = 86'400'000;
constexpr int kTrace = 5000;
constexpr int kInfo = 20000;
constexpr int kError = 40000;

/// A call of the progress callback.
using Report = std::tuple<int, int, std::string>;
using Reports = std::vector<Report>;

inline Report progress(int percent, const std::string& text = "") {
    return {100, percent, text};
}

inline Report failure(const std::string& name) {
    return {0, 0, "创建扩展数据 " + name + " 失败"};
}

struct LogEntry {
    int level;
    int line;
    std::string text;
    std::string source;
    std::string method;
};

class Quotes : public quoter::IQuoteSub {
public:
    boost::shared_ptr<quoter::StockInfo> getStockInfo(const std::string& market,
                                                      const std::string& code) override;
    Times getTradeDays(const std::string& market) override {
        return market == "SH" ? days : Times();
    }
    Times getBarOffsets(const std::string& market, long long period) override {
        return market == "SH" ? offsets[period] : Times();
    }

    Times days{10, 20};
    std::map<long long, Times> offsets;
    std::map<std::string, int> listStarts;
};

/// What the formula service says of one stock. Output i is in column i.
struct Answer {
    Strings outputs;
    Times bars;
    std::vector<std::vector<double>> columns;
};

class Latch {
public:
    void open();
    void wait();

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
};

/// A client of the facade, whose data directory is the sandbox.
class Client : public Sandbox {
protected:
    Client();
    ~Client() override;

    /// Makes this the formula service; nothing means no result.
    static void serve(std::function<std::optional<Answer>(const se::RPCFormulaParam&)> formula);

    /// Serves an output "up", base + time + the stock's number, and its negative "down", for every
    /// trading day. `onCall` runs first, with the stock's number.
    void serveRamp(double base = 0, std::function<void(int)> onCall = {}) const;

    /// A daily request for the output "up" under each name.
    static se::RPCIndexDataParam requestFor(const Strings& names);

    /// A callback that starts `reports` afresh, and runs `onReport` with each percentage.
    se::ProgressCallback record(std::function<void(int)> onReport = {});

    /// A callback that records, and stops the generation at a percentage.
    se::ProgressCallback stopAt(int percent);

    Table stored(const std::string& upperName) const {
        return Table::load(path(upperName + "_Kelp"));
    }

    /// The entries of one level, or of all.
    std::vector<LogEntry> logged(int level = 0) const;

    se::IndexData facade;
    boost::shared_ptr<Quotes> quotes;
    Reports reports;
    std::function<void(const LogEntry&)> onLog;

private:
    std::vector<LogEntry> log;
};
