#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/Condition.h"

namespace se {

/// Where one code's block lies, as the file claims.
struct DataFileEntry {
    std::int32_t blockOffset;  ///< From the start of the data.
    std::int32_t blockLength;
};

/// The directory of one direct data file.
struct CachedDataFile {
    bool isFilled() const { return !codeEntries.empty(); }

    std::map<std::string, DataFileEntry> codeEntries;
    std::int64_t dataStart = 0;
};

/// Reads the direct data files that other components leave in the application data directory. It
/// remembers each file's directory; values are always read afresh. One thread at a time.
class DataFileCache {
public:
    /// Inserts every code of the file with its value at exactly t, or with -1 if it has none.
    void getMatchValueVec(const std::string& name, long long t, CodeValues& out);

    /// Forgets the directory read under exactly that name.
    void removeDataFile(const std::string& name) { files.erase(name); }

private:
    std::map<std::string, CachedDataFile> files;
};

}  // namespace se
