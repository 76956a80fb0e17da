/*
 * Lets callers configure logging as usual, though the call does nothing.
 */
#pragma once

namespace log4cxx {

struct BasicConfigurator {
    static void configure() {}
};

}  // namespace log4cxx
