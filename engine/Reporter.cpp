/*
 * Passes a generation's progress and failures to its callback and its log. Progress reaches the
 * callback as (`kAllDone`, percent, text) and a failure as (0, 0, message), so the first number
 * tells them apart. Refusing a data set does both: the log gets the reason, while the callback
 * learns only the name.
 */
#include "engine/Reporter.h"

#include <cstdint>

namespace se {
namespace {

constexpr int kDataSetFailedLine = 2001;

}  // namespace

void reportMessage(const ProgressCallback& callback, const std::string& message) {
    // Calling an empty boost::function throws, and a caller may pass one.
    if (callback) callback(0, 0, message);
}

void Reporter::reportProgress(int percent, const std::string& text) const {
    if (callback) callback(kAllDone, percent, text);
}

void Reporter::reportFailure(const std::string& name) const {
    reportMessage(callback, formatText("创建扩展数据 %1% 失败", name));
}

void Reporter::reportEmptyGrid() const {
    const char* message = "交易日列表为空，创建扩展数据失败";
    log(LogLevel::Info, pipeline.emptyGridLine, "func=%1%, line=%2%, %3%", message);
    reportMessage(callback, message);
}

void Reporter::refuse(const std::string& name, const char* reason) const {
    // Logged first, so the reason is on record even if the callback throws.
    logFailure(name, reason);
    reportFailure(name);
}

void Reporter::logFailure(const std::string& name, const char* reason) const {
    log(LogLevel::Error, kDataSetFailedLine, "func=%1%, line=%2%, data set %3% failed: %4%", name,
        reason);
}

void Reporter::logNoThread(const PoolLines& pool) const {
    logWithPrefix(LogLevel::Error, pool.noThread,
                  [&] { return formatText("Create Thread in %1% Failed", pipeline.name); });
}

void Reporter::logWithPrefix(LogLevel level, int line,
                             const std::function<std::string()>& text) const {
    // As an integer the address is printed as a plain number, which tells the messages of several
    // facades apart.
    const auto address = reinterpret_cast<std::intptr_t>(facade);
    writeLog({level, line, pipeline.signature},
             [&] { return formatText("[%1%] [%2%] %3%", address, pipeline.name, text()); });
}

}  // namespace se
