#include "store/IndexManage.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/make_shared.hpp>
#include <string_view>

#include "host/Text.h"
#include "store/DataSetFiles.h"
#include "store/SafeWrite.h"

namespace se {
namespace {

using namespace std::string_view_literals;

constexpr const char* kDirectorySuffix = "_Kelp";
constexpr const char* kLineEnd = "\r\n";

// These would lead out of the data directory, cut a path short or split a line of the catalogue.
constexpr std::string_view kForbiddenInNames = "/\\\0\r\n"sv;

// Copies a "config" and writes the new name into it, unless it does not parse: writing over that
// would throw away what it says. A missing one counts as empty.
bool copyConfig(FileTransaction& transaction, const std::string& from, const std::string& to,
                const std::string& newName) {
    const std::optional<std::string> text =
        isAbsent(configPath(from)) ? std::string() : readFile(configPath(from));
    StagedFile copy(configPath(to));
    if (!text || !copy.write(textContent(*text)) || !transaction.publish(copy)) return false;

    IndexStorage set(to);
    const int result = set.loadConfig();
    if (result != IndexStorage::kOk) return result == IndexStorage::kConfigMalformed;
    set.setVarName(newName);
    return set.saveConfig() == IndexStorage::kOk;
}

// Makes a data set whole in another directory, or leaves both as they were. It is whole in one of
// them at every moment, since the values move last, in one step, if `prepareMove` succeeds.
bool moveFiles(const std::string& from, const std::string& to, const std::string& newName,
               const std::function<bool()>& prepareMove) {
    const bool hasValues = isFile(valuePath(from));
    if (!hasValues && !isAbsent(valuePath(from))) return false;
    // What looks like a stray may be this very data set, moved by a rename that was killed.
    if (!hasValues && !isAbsent(configPath(to)) && !isAbsent(valuePath(to))) return false;

    FileTransaction transaction;
    // Stray values at the destination must never stand beside this data set's lists.
    if (!transaction.remove(valuePath(to))) return false;
    if (!copyConfig(transaction, from, to, newName) || !prepareMove()) return false;
    if (hasValues && !renamePath(valuePath(from), valuePath(to))) return false;
    transaction.commit();
    return true;
}

void removeDirectory(const std::string& directory) {
    IndexStorage(directory).remove();
    removePath(directory);
}

}  // namespace

void IndexManage::init(const std::string& dir) {
    dataDir = dir;
    createDirectories(dataDir);
}

int IndexManage::load() {
    fileUnread = true;  // First, so that it also holds if memory runs out.
    const std::string path = joinPath(dataDir, generalFile);
    std::optional<std::string> text = readFile(path);
    if (!text) {
        fileUnread = !isAbsent(path);
        return kFailed;
    }
    boost::replace_all(*text, kLineEnd, "\n");
    std::vector<std::string> lines;
    boost::split(lines, *text, [](char c) { return c == '\n'; });
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        const std::string name = utils::toUpper(line);
        if (createDirectories(directoryOf(name)) != kChangeFailed) dataTable.insert(name);
    }
    fileUnread = false;
    return static_cast<int>(dataTable.size());
}

int IndexManage::reLoad() {
    dataTable.clear();
    return load();
}

int IndexManage::save() {
    if (fileUnread) return kFailed;
    std::string text;
    for (const std::string& name : dataTable) text += name + kLineEnd;
    return replaceFile(joinPath(dataDir, generalFile), textContent(text)) ? kOk : kFailed;
}

std::pair<boost::shared_ptr<IndexStorage>, int> IndexManage::createData(const std::string& name) {
    const std::string upperName = utils::toUpper(name);
    createDirectories(directoryOf(upperName));
    const boost::shared_ptr<IndexStorage> set = getData(name);
    if (!set) return {nullptr, kFailed};
    return {set, dataTable.insert(upperName).second ? kAdded : kAlreadyThere};
}

boost::shared_ptr<IndexStorage> IndexManage::getData(const std::string& name) const {
    const std::string directory = directoryOf(utils::toUpper(name));
    return isDirectory(directory) ? boost::make_shared<IndexStorage>(directory) : nullptr;
}

bool IndexManage::isDataExist(const std::string& name) const {
    return dataTable.count(utils::toUpper(name)) != 0;
}

int IndexManage::removeData(const std::string& name) {
    const std::string directory = directoryOf(utils::toUpper(name));
    if (directory.empty() || forgetData(name) == kNotThere) return kNotThere;
    removeDirectory(directory);
    return kRemoved;
}

int IndexManage::forgetData(const std::string& name) {
    return dataTable.erase(utils::toUpper(name)) != 0 ? kRemoved : kNotThere;
}

int IndexManage::renameData(const std::string& from, const std::string& to) {
    return rename(from, to, /*keepListed=*/false);
}

bool IndexManage::renameAndSave(const std::string& from, const std::string& to) {
    const int result = rename(from, to, /*keepListed=*/true);
    if (result == kUnknownName || result == kNameTaken) return false;
    return save() == kOk && result == kOk;  // Done or not, the file may list one name too many.
}

int IndexManage::rename(const std::string& from, const std::string& to, bool keepListed) {
    if (dataDir.empty()) return kUnknownName;
    const std::string oldName = utils::toUpper(from);
    std::string newName = utils::toUpper(to);
    if (oldName == newName) return kOk;
    if (!isDataExist(from)) return kUnknownName;
    if (isDataExist(to)) return kNameTaken;

    // A trial first: the new name itself can be listed only once no stray values stand under it.
    if (keepListed && save() != kOk) return kNotMoved;
    const auto listBothNames = [&] {
        if (!keepListed) return true;
        IndexManage both = *this;
        both.dataTable.insert(newName);
        return both.save() == kOk;
    };

    const std::string oldDirectory = directoryOf(oldName);
    const std::string newDirectory = directoryOf(newName);
    const bool created = createDirectories(newDirectory) == kChanged;
    if (!isDirectory(newDirectory) ||
        !moveFiles(oldDirectory, newDirectory, newName, listBothNames)) {
        if (created) removePath(newDirectory);
        return kNotMoved;
    }
    // Reusing the entry needs no memory, so moved files cannot end up without a name.
    auto entry = dataTable.extract(oldName);
    entry.value() = std::move(newName);
    dataTable.insert(std::move(entry));
    removeDirectory(oldDirectory);
    return kOk;
}

// The empty path, on which every file operation fails, for a name that can have no directory.
std::string IndexManage::directoryOf(const std::string& upperName) const {
    if (upperName.find_first_of(kForbiddenInNames) != std::string::npos) return {};
    return joinPath(dataDir, upperName + kDirectorySuffix);
}

}  // namespace se
