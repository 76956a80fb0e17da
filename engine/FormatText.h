#pragma once

#include <boost/format.hpp>
#include <locale>
#include <string>

namespace se {

/// boost::format, whatever locale the client has set.
template <class... Arguments>
std::string formatText(const char* pattern, const Arguments&... arguments) {
    boost::format format(pattern, std::locale::classic());
    return (format % ... % arguments).str();
}

}  // namespace se
