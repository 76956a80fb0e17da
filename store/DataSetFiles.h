#pragma once

#include <cstddef>
#include <string>

#include "store/FileSystem.h"

// The two files in a data set's directory.

namespace se {

constexpr const char* kConfigFileName = "config";
constexpr const char* kValueFileName = "data";

inline std::string configPath(const std::string& directory) {
    return joinPath(directory, kConfigFileName);
}

inline std::string valuePath(const std::string& directory) {
    return joinPath(directory, kValueFileName);
}

/// Writes one time of a value file.
void writeSlice(File& file, const float* values, const short* ranks, std::size_t count);

}  // namespace se
