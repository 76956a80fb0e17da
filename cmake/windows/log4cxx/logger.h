#pragma once

#include <cstdio>
#include <string>

/// Stands in for as much of log4cxx as the library and the example use. It prints errors and drops
/// the rest.
namespace log4cxx {

using LogString = std::string;
using LevelPtr = int;
using LoggerPtr = struct Logger*;

struct Level {
    static LevelPtr toLevel(int number) { return number; }
    static LevelPtr getError() { return 40000; }
};

struct Location {
    const char* file;
    const char* shortFile;
    const char* function;
    int line;
};

struct Logger {
    static LoggerPtr getRootLogger() {
        static Logger root;
        return &root;
    }
    static LoggerPtr getLogger(const char* /*name*/) { return getRootLogger(); }

    void setLevel(LevelPtr /*level*/) {}
    bool isEnabledFor(LevelPtr level) const { return level >= Level::getError(); }
    void forcedLogLS(LevelPtr /*level*/, const LogString& text, const Location& /*from*/) const {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

}  // namespace log4cxx
