/*
 * Connects the facade to quotes, formulas and a log that the test controls. The constructor plugs
 * these in before it initialises the facade on the sandbox directory. From then on a formula
 * request goes to the function last given to the service, progress calls end up in the reports,
 * and log events are kept and passed on to the test's own hook. The destructor detaches the log,
 * and the base class then resets the host.
 */
#include "tests/support/Client.h"

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

#include <boost/make_shared.hpp>

namespace {

class Appender : public log4cxx::AppenderSkeleton {
public:
    explicit Appender(std::function<void(const LogEntry&)> receiver)
        : receive(std::move(receiver)) {}

    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override {
        const auto& location = event->getLocationInformation();
        // The values follow the order of the fields in LogEntry. They are copied out, so an entry
        // stays valid after its event is gone.
        receive({event->getLevel()->toInt(), location.getLineNumber(), event->getMessage(),
                 location.getFileName(), location.getMethodName()});
    }
    void close() override {}
    bool requiresLayout() const override { return false; }

private:
    std::function<void(const LogEntry&)> receive;
};

log4cxx::LoggerPtr logger() {
    return log4cxx::Logger::getLogger("LumoStdFile");
}

}  // namespace

boost::shared_ptr<quoter::StockInfo> Quotes::getStockInfo(const std::string& market,
                                                          const std::string& code) {
    // Market and code are joined without a separator, so code "9" in "SH" is looked up as "SH9".
    const auto found = listStarts.find(market + code);
    if (found == listStarts.end()) return nullptr;
    return boost::make_shared<quoter::StockInfo>(quoter::StockInfo{found->second});
}

// Once open, a latch stays open, so it doesn't matter whether the waiting thread arrives before or
// after this call.
void Latch::open() {
    const std::lock_guard lock(mutex);
    isOpen = true;
    opened.notify_all();
}

void Latch::wait() {
    std::unique_lock lock(mutex);
    // The condition covers both a wakeup without cause and a latch that was opened before the wait
    // began.
    opened.wait(lock, [this] { return isOpen; });
}

Client::Client() : quotes(boost::make_shared<Quotes>()) {
    logger()->setLevel(log4cxx::Level::getTrace());
    // The appender keeps a pointer to this client, while the logger belongs to the whole process.
    // It must therefore be removed before the client's members go.
    logger()->addAppender(std::make_shared<Appender>([this](const LogEntry& entry) {
        log.push_back(entry);
        if (onLog) onLog(entry);
    }));
    standin::setQuoteSubscriber(quotes);
    serveRamp();
    facade.init(root);
}

Client::~Client() {
    logger()->removeAllAppenders();
}

void Client::serve(std::function<std::optional<Answer>(const se::RPCFormulaParam&)> formula) {
    standin::setFormulaService([formula = std::move(formula)](const se::RPCFormulaParam& request,
                                                              auto& meta, auto& result) {
        meta = boost::make_shared<se::RPCFormulaMetaResult>();
        const std::optional<Answer> answer = formula(request);
        // Without an answer the caller gets an empty description and its result pointer is left as
        // it was.
        if (!answer) return;
        meta->outputNames = answer->outputs;
        for (std::size_t i = 0; i < answer->columns.size(); ++i) {
            meta->outputColumns.push_back({static_cast<int>(i)});
        }
        result = boost::make_shared<se::RPCFormulaResult>();
        result->valueColumns = answer->columns;
        for (const long long bar : answer->bars) result->barTimes.emplace_back(bar, 0);
    });
}

void Client::serveRamp(double base, std::function<void(int)> onCall) const {
    // The days are read at each request, so a test can change them between two runs without
    // setting up the service again.
    serve([this, base, onCall = std::move(onCall)](const se::RPCFormulaParam& request) {
        const int number = std::stoi(request.stockCode);
        if (onCall) onCall(number);
        // "up" is deliberately matched with the second column, so taking the first column
        // regardless of the name gives the wrong sign. With base 0, day 2 and stock "9", "up" is
        // 11 and "down" is -11.
        Answer answer{{"down", "up"}, quotes->days, {{}, {}}};
        for (const long long day : answer.bars) {
            answer.columns[1].push_back(base + static_cast<double>(day + number));
            answer.columns[0].push_back(-answer.columns[1].back());
        }
        return answer;
    });
}

se::RPCIndexDataParam Client::requestFor(const Strings& names) {
    se::RPCIndexDataParam request;
    request.luafile = "RAMP";
    request.period = kDay;
    for (const std::string& name : names) request.varList.emplace_back(name, "up");
    return request;
}

se::ProgressCallback Client::record(std::function<void(int)> onReport) {
    // The old reports go when the callback is made, not when it is first called.
    reports.clear();
    return [this, onReport = std::move(onReport)](int total, int percent, const std::string& text) {
        reports.emplace_back(total, percent, text);
        if (onReport) onReport(percent);
    };
}

se::ProgressCallback Client::stopAt(int percent) {
    return record([this, percent](int reached) {
        // The stop comes from inside the callback, while the generation is still waiting for it to
        // return. It needs the exact percentage, so a value that is never reported stops nothing.
        if (reached == percent) facade.stopGenerateIndexData("any");
    });
}

std::vector<LogEntry> Client::logged(int level) const {
    std::vector<LogEntry> entries;
    // Level 0 lets everything through, and any other level has to match exactly, so asking for
    // kInfo leaves out errors.
    std::copy_if(log.begin(), log.end(), std::back_inserter(entries),
                 [&](const LogEntry& entry) { return level == 0 || entry.level == level; });
    return entries;
}
