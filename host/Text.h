#pragma once

#include <string>

#include "host/Export.h"

namespace utils {

/// Folds at least a-z to A-Z, the same way on every call.
HOST_API std::string toUpper(const std::string& text);

/// Convert in place. The library ignores the result and uses the text as it was left.
HOST_API int safeUtf82Gbk(std::string& text);
HOST_API int safeGbk2Utf8(std::string& text);

}  // namespace utils
