/*
 * Appends UTF-8 text to a log string unchanged, as both are std::string.
 */
#pragma once

#include <log4cxx/logger.h>

namespace log4cxx::helpers {

struct Transcoder {
    static void decodeUTF8(const std::string& utf8, LogString& out) { out += utf8; }
};

}  // namespace log4cxx::helpers
