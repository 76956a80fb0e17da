#include "engine/DataFileCache.h"

#include <algorithm>
#include <array>
#include <vector>

#include "host/DataSource.h"
#include "store/FileSystem.h"

namespace se {
namespace {

// Every count, offset and length in a file is a mere claim. All of them have 32 bits, so sums of
// them cannot overflow in 64.

constexpr double kNoValueInFile = -1.0;

constexpr std::int64_t kWordSize = 8;  // A time, a value, or the word that heads a file or block.
constexpr std::int64_t kHeaderSize = kWordSize + sizeof(std::int32_t);

struct DirectoryEntry {
    std::array<char, 8> code;  // Padded with NUL, if it is shorter.
    DataFileEntry block;
    std::array<char, 8> reserved;
};
constexpr std::int64_t kEntrySize = 24;
static_assert(sizeof(DirectoryEntry) == kEntrySize);

bool staysInsideDirectory(const std::string& name) {
    std::string components = '/' + name + '/';
    std::replace(components.begin(), components.end(), '\\', '/');
    return components.find("/../") == std::string::npos && name.find('\0') == std::string::npos;
}

CachedDataFile loadDataFile(File& file) {
    CachedDataFile record;
    std::int32_t count = 0;
    if (!file.seek(kWordSize) || !file.read(&count, 1)) return record;
    record.dataStart = kHeaderSize + kEntrySize * count;
    DirectoryEntry entry{};
    for (std::int32_t i = 0; i < count && file.read(&entry, 1); ++i) {
        const std::string code(entry.code.begin(),
                               std::find(entry.code.begin(), entry.code.end(), '\0'));
        record.codeEntries.try_emplace(code, entry.block);
    }
    return record;
}

// A block is one word that we skip, then its times, then as many values.
double readFileValue(File& file, std::int64_t offset, std::int64_t length, long long t) {
    const std::int64_t count = (length - kWordSize) / (2 * kWordSize);
    const std::int64_t timesStart = offset + kWordSize;
    const std::int64_t valuesStart = timesStart + count * kWordSize;
    if (offset < 0 || count <= 0 || valuesStart > file.size()) return kNoValueInFile;

    std::vector<std::int64_t> times(count);
    if (!file.seek(timesStart) || !file.read(times.data(), times.size())) return kNoValueInFile;
    const auto last = std::find(times.rbegin(), times.rend(), t);
    if (last == times.rend()) return kNoValueInFile;

    const std::int64_t position = times.rend() - last - 1;
    double value = 0;
    const bool found = file.seek(valuesStart + position * kWordSize) && file.read(&value, 1);
    return found ? value : kNoValueInFile;
}

}  // namespace

void DataFileCache::getMatchValueVec(const std::string& name, long long t, CodeValues& out) {
    if (!staysInsideDirectory(name)) return;
    File file(joinPath(kavo::getAppDataDir(), name), File::Mode::Read);
    if (!file) return;
    CachedDataFile& record = files[name];
    if (!record.isFilled()) record = loadDataFile(file);
    for (const auto& [code, block] : record.codeEntries) {
        out.emplace(
            code, readFileValue(file, record.dataStart + block.blockOffset, block.blockLength, t));
    }
}

}  // namespace se
