#pragma once

#include <boost/current_function.hpp>
#include <functional>
#include <string>

#include "engine/FormatText.h"

namespace se {

enum class LogLevel { Trace = 5000, Info = 20000, Error = 40000 };

constexpr const char* kFacadeSource = "IndexData";

/// Where a message says that it comes from. Readers of the log know messages by their source and
/// line, so both are fixed labels that do not follow the code.
struct LogSite {
    LogLevel level;
    int line;
    const char* signature;
    const char* source = kFacadeSource;
};

/// Builds the message (UTF-8) only if its level is enabled.
void writeLog(const LogSite& site, const std::function<std::string()>& message);

template <class... Arguments>
void writeLog(const LogSite& site, const char* pattern, const Arguments&... arguments) {
    writeLog(site, [&] { return formatText(pattern, arguments...); });
}

}  // namespace se
