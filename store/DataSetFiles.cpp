// The members of IndexStorage that load, save and remove its files.

#include "store/DataSetFiles.h"

#include <algorithm>
#include <boost/endian/conversion.hpp>

#include "store/SafeWrite.h"

namespace se {
namespace {

using Storage = IndexStorage::Storage;

// On a machine with another byte order or other sizes, these files would be read as wrong numbers,
// so the build stops instead.
static_assert(boost::endian::order::native == boost::endian::order::little && sizeof(float) == 4 &&
                  sizeof(short) == 2,
              "numbers go to and from the files as they lie in memory");

// The returned function refers to the block and does not copy it, so the block must live until the
// writing is done.
FileContent blockContent(const Storage& block) {
    return [&block](File& file) {
        for (std::size_t t = 0; t < block.timeCount; ++t) {
            const std::size_t start = block.offset(t);
            writeSlice(file, block.values + start, block.ranks + start, block.sliceSize());
        }
    };
}

void readBlock(File& file, Storage& block) {
    const std::size_t count = block.sliceSize();
    const std::size_t end = block.offset(block.timeCount);
    std::size_t start = 0;
    // `start` moves on only when both halves of a slice have arrived. With slices of 3 elements,
    // 12 bytes of values and 6 of ranks, a file of 30 bytes fills the first slice and only the
    // values of the second, so `start` stays at 3.
    while (start < end && file.read(block.values + start, count) &&
           file.read(block.ranks + start, count)) {
        start += count;
    }
    // Clears the rest, including a slice that was read by half, since the caller's block may hold
    // older numbers.
    std::fill(block.values + start, block.values + end, 0.0F);
    std::fill(block.ranks + start, block.ranks + end, short{0});
}

// The number of series is passed in because `save` counts an empty index list as one series, while
// `loadData` and `saveData` take it as it is.
bool fits(const Storage& block, const IndexStorage& set, std::size_t seriesCount) {
    return block.stockCount == set.stockSize() && block.timeCount == set.timeSize() &&
           block.indexCount == seriesCount;
}

int removeWithLeftovers(const std::string& path) {
    removeLeftovers(path);
    return removePath(path);
}

}  // namespace

// `readBlock` reads in this same order, so the two must change together.
void writeSlice(File& file, const float* values, const short* ranks, std::size_t count) {
    file.write(values, count);
    file.write(ranks, count);
}

IndexStorage::Result loadWhatIsStored(IndexStorage& set) {
    const std::string directory = set.getDataPath();
    // A malformed "config" does not stop the load: the set keeps its lists, and the values are
    // read by them.
    if (set.loadConfig() == IndexStorage::kConfigInaccessible && !isAbsent(configPath(directory))) {
        return IndexStorage::kConfigInaccessible;
    }
    // The block takes its size from the lists, so it can be created only after `loadConfig`.
    if (set.loadData(set.createStorage()) != IndexStorage::kOk && !isAbsent(valuePath(directory))) {
        return IndexStorage::kDataUnreadable;
    }
    return IndexStorage::kOk;
}

std::list<std::string> IndexStorage::fileList() const {
    return {kConfigFileName, kValueFileName};
}

// Failures are dropped on purpose of the return value: whatever could not be read stays zero in
// the new block, and the result is kOk.
int IndexStorage::load() {
    loadConfig();
    loadData(createStorage());
    return kOk;
}

int IndexStorage::save() {
    if (!storage) return saveConfig();
    // Checked before any file is touched. An empty index list needs a block with one series,
    // because `configText` writes one empty name for it.
    if (!fits(*storage, *this, std::max<std::size_t>(indexSize(), 1))) return kBlockMismatch;

    StagedFile config(configPath(dataPath));
    StagedFile data(valuePath(dataPath));
    // Both files are written in full under staged names first, so a failure here leaves the stored
    // pair alone.
    if (!config.write(textContent(configText()))) return kConfigInaccessible;
    if (!data.write(blockContent(*storage))) return kDataUnwritable;

    // The old values go first and the new ones come last, so neither meets the other's lists.
    FileTransaction transaction;
    if (!transaction.remove(data.path())) return kDataUnwritable;
    if (!transaction.publish(config)) return kConfigInaccessible;
    // Published outside the transaction as the last step that can fail, so `commit` is reached
    // only with both files in place.
    if (!data.publish()) return kDataUnwritable;
    transaction.commit();
    ensureSeries();
    return kOk;
}

// The value file stays as it is. A caller that changed the length of a list must save the values
// too, or the two no longer agree.
int IndexStorage::saveConfig() {
    if (!replaceFile(configPath(dataPath), textContent(configText()))) return kConfigInaccessible;
    ensureSeries();
    return kOk;
}

int IndexStorage::loadData(boost::shared_ptr<Storage> block) {
    if (!block) return kNoBlock;
    if (!fits(*block, *this, indexSize())) return kBlockMismatch;
    File file(valuePath(dataPath), File::Mode::Read);
    if (!file) return kDataUnreadable;
    readBlock(file, *block);
    // A file that merely ends early is kOk, with zeros for what it lacks; only a read error is
    // reported.
    return file.readFailed() ? kDataUnreadable : kOk;
}

int IndexStorage::saveData(boost::shared_ptr<Storage> block) {
    if (!block) return kNoBlock;
    if (!fits(*block, *this, indexSize())) return kBlockMismatch;
    return replaceFile(valuePath(dataPath), blockContent(*block)) ? kOk : kDataUnwritable;
}

int IndexStorage::removeConfig() {
    return removeWithLeftovers(configPath(dataPath));
}

int IndexStorage::removeData() {
    return removeWithLeftovers(valuePath(dataPath));
}

int IndexStorage::remove() {
    // A missing file gives 0 and counts as removed. If the "config" cannot be removed, the values
    // are not tried.
    return removeConfig() < 0 || removeData() < 0 ? kNotRemoved : kOk;
}

}  // namespace se
