/*
 * Makes changes to files take effect by rename, and takes back changes that span several files. A
 * StagedFile fills a ".tmp" neighbour and then renames it onto its target; replaceFile is these
 * two steps in one call. FileTransaction notes an undo step for each change that succeeds and
 * keeps old content under ".old" names. Its destructor plays the undo steps back, so a caller has
 * to reach commit for the changes to stay.
 */
#include "store/SafeWrite.h"

#include <utility>

namespace se {
namespace {

// Fixed names: the next write reuses what a killed process left, so nothing piles up.
constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kBackupSuffix = ".old";

std::string beside(const std::string& path, const char* suffix) {
    // An empty path stays empty; with the suffix alone it would name a file in the working
    // directory.
    return path.empty() ? path : path + suffix;
}

bool fill(File& file, const FileContent& content) {
    content(file);
    return file.finish();
}

}  // namespace

FileContent textContent(std::string text) {
    return [text = std::move(text)](File& file) { file.write(text.data(), text.size()); };
}

bool replaceFile(const std::string& path, const FileContent& content) {
    StagedFile staged(path);
    return staged.write(content) && staged.publish();
}

bool appendFile(const std::string& path, const FileContent& content) {
    File file(path, File::Mode::Append);
    if (!file) return false;
    if (fill(file, content)) return true;
    resizeFile(path, file.size());
    return false;
}

void removeLeftovers(const std::string& path) {
    removePath(beside(path, kTemporarySuffix));
    removePath(beside(path, kBackupSuffix));
}

StagedFile::StagedFile(std::string path)
    : target(std::move(path)), temporary(beside(target, kTemporarySuffix)) {}

StagedFile::~StagedFile() {
    if (pending) ignoringExceptions([&] { removePath(temporary); });
}

bool StagedFile::write(const FileContent& content) {
    File file(temporary, File::Mode::Write);
    if (!file) return false;
    // Set before the content is written, so that the destructor removes the temporary file even if
    // `content` throws.
    pending = true;
    return fill(file, content);
}

bool StagedFile::publish() {
    pending = !renamePath(temporary, target);
    return !pending;
}

// The backups go after a commit as well, which empties only `undos`. If an undo step fails, they
// all stay, since one of them may hold the only copy of the old content.
FileTransaction::~FileTransaction() {
    ignoringExceptions([&] {
        for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) {
            const bool undone = undo->to.empty() ? removePath(undo->from) != kChangeFailed
                                                 : renamePath(undo->from, undo->to);
            // Going on would pair files that never belonged together.
            if (!undone) return;
        }
        for (const std::string& backup : backups) removePath(backup);
    });
}

bool FileTransaction::remove(const std::string& path) {
    // Listed even if the file is absent, so that a stale backup is deleted at the end too.
    const std::string& backup = backups.emplace_back(beside(path, kBackupSuffix));
    if (isAbsent(path)) return true;
    return !isDirectory(path) && perform([&] { return renamePath(path, backup); }, backup, path);
}

bool FileTransaction::publish(StagedFile& staged) {
    const std::string& path = staged.path();
    const auto change = [&] { return staged.publish(); };
    if (isAbsent(path)) return perform(change, path, "");

    const std::optional<std::string> previous = readFile(path);
    if (!previous) return false;
    const std::string& backup = backups.emplace_back(beside(path, kBackupSuffix));
    File copy(backup, File::Mode::Write);
    // The backup must be complete before the change, because undoing renames it over the new file.
    return copy && fill(copy, textContent(*previous)) && perform(change, backup, path);
}

void FileTransaction::commit() {
    undos.clear();
}

bool FileTransaction::perform(const std::function<bool()>& change, const std::string& undoFrom,
                              const std::string& undoTo) {
    // Prepared first: once the change is made, noting it must not fail.
    Undo undo{undoFrom, undoTo};
    // With the room reserved, push_back does not reallocate and only moves two strings.
    undos.reserve(undos.size() + 1);
    if (!change()) return false;
    undos.push_back(std::move(undo));
    return true;
}

}  // namespace se
