#include "engine/Log.h"

#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/logger.h>

namespace se {

void writeLog(const LogSite& site, const std::function<std::string()>& message) {
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("LumoStdFile");
    const log4cxx::LevelPtr level = log4cxx::Level::toLevel(static_cast<int>(site.level));
    if (!logger->isEnabledFor(level)) return;

    // A narrow string would be read in the process's locale, which may not know Chinese.
    log4cxx::LogString text;
    log4cxx::helpers::Transcoder::decodeUTF8(message(), text);
    logger->forcedLogLS(level, text, {site.source, site.source, site.signature, site.line});
}

}  // namespace se
