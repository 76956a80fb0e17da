#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The library's only way to the disk. Paths come in as UTF-8, and each is converted to GBK here,
// once, just before its call. A file error is a result, never an exception.

namespace se {

constexpr char pathSeparator = '/';

/// Without a directory this is the empty path, on which every operation fails, and not a path at
/// the root of the file system.
std::string joinPath(const std::string& directory, std::string_view name);

/// What an operation did to the disk.
enum DiskChange : int { kChangeFailed = -1, kUnchanged = 0, kChanged = 1 };

/// Creates the directory with its parents. Unchanged if anything at all stands at the path.
DiskChange createDirectories(const std::string& path);

/// Removes a file or an empty directory. Unchanged if nothing can be seen at the path.
DiskChange removePath(const std::string& path);

/// Moves a file in one step, replacing any file at `to`.
bool renamePath(const std::string& from, const std::string& to);

bool resizeFile(const std::string& path, std::int64_t size);
bool isFile(const std::string& path);
bool isDirectory(const std::string& path);

/// True only if it is certain that nothing stands at the path.
bool isAbsent(const std::string& path);

/// An open regular file, read and written as untranslated bytes.
class File {
public:
    enum class Mode { Read, Write, Append };

    File(const std::string& path, Mode mode);

    /// Whether it could be opened. Nothing else may be called otherwise.
    explicit operator bool() const { return handle != nullptr; }

    /// The length when it was opened.
    std::int64_t size() const { return openedSize; }

    bool seek(std::int64_t position);

    /// Whether all `count` elements arrived.
    template <class T>
    bool read(T* elements, std::size_t count) {
        return count == 0 || std::fread(elements, sizeof(T), count, handle.get()) == count;
    }

    /// Whether a read fell short for an error, and not for the end of the file.
    bool readFailed() const { return std::ferror(handle.get()) != 0; }

    /// A failure shows in `finish`.
    template <class T>
    void write(const T* elements, std::size_t count) {
        writeBytes(elements, count * sizeof(T));
    }

    /// Closes the file, and tells whether all that was written is on the disk.
    [[nodiscard]] bool finish();

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void writeBytes(const void* bytes, std::size_t count);

    std::vector<char> buffer;  // Must outlive the handle.
    std::unique_ptr<std::FILE, Close> handle;
    std::int64_t openedSize = 0;
    std::size_t bytesSinceWriteBack = 0;
    bool writeFailed = false;
};

/// The whole of a file; nothing if it cannot be read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace se
