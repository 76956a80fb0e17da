#pragma once

#include <cstddef>
#include <string>

#include "store/FileSystem.h"
#include "store/IndexStorage.h"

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

/// Like `IndexStorage::load`, for callers that must not take a locked file for an empty one. What
/// is missing, short or malformed holds nothing more, and is kOk. A file that may exist and cannot
/// be read just now gives kConfigInaccessible or kDataUnreadable.
[[nodiscard]] IndexStorage::Result loadWhatIsStored(IndexStorage& set);

}  // namespace se
