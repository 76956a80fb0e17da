#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/FileSystem.h"

// Changing files so that neither a failure nor a killed process leaves half of one.

namespace se {

/// Writes what a file is to hold.
using FileContent = std::function<void(File&)>;

FileContent textContent(std::string text);

/// Replaces a file, or leaves it as it was: write beside it, sync, rename.
[[nodiscard]] bool replaceFile(const std::string& path, const FileContent& content);

/// Appends to a file, creating it if need be, or cuts it back to the length that it had.
[[nodiscard]] bool appendFile(const std::string& path, const FileContent& content);

/// Removes the temporary files that a killed process may have left beside a file.
void removeLeftovers(const std::string& path);

/// The next content of a file, waiting beside it. It is thrown away unless it is published.
class StagedFile {
public:
    explicit StagedFile(std::string path);
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    const std::string& path() const { return target; }

    [[nodiscard]] bool write(const FileContent& content);
    [[nodiscard]] bool publish();

private:
    std::string target;
    std::string temporary;
    bool pending = false;
};

/// Changes to several files, which are taken back, last first, unless they are committed.
class FileTransaction {
public:
    FileTransaction() = default;
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;
    ~FileTransaction();

    /// Removes a file, if there is one.
    [[nodiscard]] bool remove(const std::string& path);

    /// Publishes a small file; its place is at no moment empty.
    [[nodiscard]] bool publish(StagedFile& staged);

    void commit();

private:
    struct Undo {
        std::string from;
        std::string to;  // Empty: `from` is removed.
    };

    bool perform(const std::function<bool()>& change, const std::string& undoFrom,
                 const std::string& undoTo);

    std::vector<Undo> undos;
    std::vector<std::string> backups;
};

/// For cleaning up in a destructor, where a second exception would end the process.
template <class Action>
void ignoringExceptions(const Action& action) noexcept {
    try {
        action();
    } catch (...) {
    }
}

}  // namespace se
