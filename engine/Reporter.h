#pragma once

#include <string>

#include "engine/IndexData.h"
#include "engine/Log.h"

namespace se {

/// The log lines of one pool: of its start, and of a thread that could not be created.
struct PoolLines {
    int start = 0;
    int noThread = 0;
};

/// How a pipeline shows in the log.
struct Pipeline {
    const char* name;
    const char* signature;
    PoolLines rankingPool;
    PoolLines formulaPool{};
    int emptyGridLine = 0;
};

/// What one generation tells the client's callback and the log.
class Reporter {
public:
    static constexpr int kFormulasDone = 99;
    static constexpr int kAllDone = 100;

    Reporter(const IndexData* owner, const Pipeline& logAs, ProgressCallback client)
        : pipeline(logAs), facade(owner), callback(std::move(client)) {}

    void reportProgress(int percent, const std::string& text = "") const;

    // Each of these is the last report.
    void reportFailure(const std::string& name) const;
    void reportEmptyGrid() const;
    /// Logs and reports a failure that ends the call before it has begun.
    void refuse(const std::string& name, const char* reason) const;

    void logFailure(const std::string& name, const char* reason) const;
    void logNoThread(const PoolLines& pool) const;

    /// The pattern's %1% is the pipeline's name and %2% the line; the arguments follow.
    template <class... Arguments>
    void log(LogLevel level, int line, const char* pattern, const Arguments&... arguments) const {
        logWithPrefix(level, line,
                      [&] { return formatText(pattern, pipeline.name, line, arguments...); });
    }

    const Pipeline pipeline;

private:
    void logWithPrefix(LogLevel level, int line, const std::function<std::string()>& text) const;

    const IndexData* facade;
    ProgressCallback callback;
};

/// Ends a generation with the message, if there is a callback to tell.
void reportMessage(const ProgressCallback& callback, const std::string& message);

}  // namespace se
