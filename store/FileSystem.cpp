/*
 * Turns disk access through Boost.Filesystem and C streams into plain results. The path functions
 * hand a small operation to `onPath`, which converts the path, makes it absolute and catches what
 * is thrown. `File` pairs a stream with its own write buffer; writes only record a failure, and
 * `finish` reports it after flushing, syncing and closing. `readFile` is built on `File`.
 */
#include "store/FileSystem.h"

#include <boost/filesystem/operations.hpp>

#include "host/Text.h"
#include "store/Platform.h"

namespace se {
namespace {

namespace fs = boost::filesystem;
using ErrorCode = boost::system::error_code;

// The C library's own buffer would cut a value file into thousands of small writes.
constexpr std::size_t kWriteBufferSize = std::size_t{256} * 1024;

// Started this often, the disk works while we are still writing and `finish` waits less.
constexpr std::size_t kWriteBackStep = std::size_t{4} << 20;

std::string toNative(std::string path) {
    utils::safeUtf82Gbk(path);
    return path;
}

// Runs a file-system operation on the converted path; `neutral` is the result if it throws.
template <class Result, class Operation>
Result onPath(const std::string& path, Result neutral, const Operation& operation) {
    const std::string native = toNative(path);
    try {
        ErrorCode error;
        // Relative paths are completed from the working directory. This may throw, hence its place
        // inside the `try`.
        return operation(fs::system_complete(native), error);
    } catch (...) {
        return neutral;
    }
}

// The "b" keeps Windows from translating line ends. "wb" empties an existing file, while "ab"
// keeps it and writes at its end.
const char* modeText(File::Mode mode) {
    if (mode == File::Mode::Read) return "rb";
    return mode == File::Mode::Write ? "wb" : "ab";
}

}  // namespace

std::string joinPath(const std::string& directory, std::string_view name) {
    if (directory.empty()) return {};
    return (directory + pathSeparator).append(name);
}

DiskChange createDirectories(const std::string& path) {
    if (path.empty()) return kChangeFailed;
    return onPath(path, kUnchanged, [](const fs::path& native, ErrorCode& error) {
        if (fs::exists(fs::status(native, error))) return kUnchanged;
        fs::create_directories(native, error);
        // Judged by the error and not by the returned flag, which is also false without an error
        // if the directory has appeared in the meantime.
        return error ? kChangeFailed : kChanged;
    });
}

DiskChange removePath(const std::string& path) {
    return onPath(path, kChangeFailed, [](const fs::path& native, ErrorCode& error) {
        if (!fs::exists(fs::status(native, error))) return kUnchanged;
        // Not recursive: a directory that still holds something is left alone and gives
        // kChangeFailed.
        return fs::remove(native, error) ? kChanged : kChangeFailed;
    });
}

bool renamePath(const std::string& from, const std::string& to) {
    const std::string nativeFrom = toNative(from);
    return onPath(to, false, [&](const fs::path& nativeTo, ErrorCode& error) {
        // Built before the rename: if this throws, the result is false and nothing has moved yet.
        const std::string directory = nativeTo.parent_path().string();
        fs::rename(fs::system_complete(nativeFrom), nativeTo, error);
        // The new name is an entry of the directory, so the directory must be synced for the
        // rename to survive a power failure.
        if (!error) platform::syncDirectory(directory);
        return !error;
    });
}

bool resizeFile(const std::string& path, std::int64_t size) {
    return onPath(path, false, [&](const fs::path& native, ErrorCode& error) {
        // The size must not be negative, since the cast would turn -1 into the largest unsigned
        // number.
        fs::resize_file(native, static_cast<std::uintmax_t>(size), error);
        return !error;
    });
}

bool isFile(const std::string& path) {
    // An error gives false as well, so false does not prove that the path is free; `isAbsent` does
    // that.
    return onPath(path, false, [](const fs::path& native, ErrorCode& error) {
        return fs::is_regular_file(native, error);
    });
}

bool isDirectory(const std::string& path) {
    return onPath(path, false, [](const fs::path& native, ErrorCode& error) {
        return fs::is_directory(native, error);
    });
}

bool isAbsent(const std::string& path) {
    return onPath(path, false, [](const fs::path& native, ErrorCode& error) {
        // To Boost, an unready drive or an unreachable share is "not found" as well.
        return fs::status(native, error).type() == fs::file_not_found &&
               platform::meansAbsent(error.value());
    });
}

File::File(const std::string& path, Mode mode)
    : buffer(mode == Mode::Read ? 0 : kWriteBufferSize),
      handle(std::fopen(toNative(path).c_str(), modeText(mode))) {
    if (!handle) return;
    // The buffer must be set before any other operation on the stream. When reading, the vector is
    // empty and the stream keeps its default buffer.
    if (!buffer.empty()) std::setvbuf(handle.get(), buffer.data(), _IOFBF, buffer.size());
    openedSize = platform::fileSize(handle.get());
    // Without a known size the file counts as not opened, and the object tests false.
    if (openedSize < 0) handle.reset();
}

bool File::seek(std::int64_t position) {
    return platform::seek(handle.get(), position);
}

void File::writeBytes(const void* bytes, std::size_t count) {
    // After one failure later writes are dropped, so nothing lands behind a gap and the failure
    // stays for `finish`.
    if (count == 0 || writeFailed) return;
    writeFailed = std::fwrite(bytes, 1, count, handle.get()) != count;
    bytesSinceWriteBack += count;
    // With writes of 1 MiB, every fourth one starts a write-back.
    if (bytesSinceWriteBack < kWriteBackStep) return;
    platform::startWriteBack(handle.get());
    bytesSinceWriteBack = 0;
}

bool File::finish() {
    // The stream's buffer must be flushed first, because a sync covers only what the system has
    // already received.
    const bool synced =
        !writeFailed && std::fflush(handle.get()) == 0 && platform::syncFile(handle.get());
    // Closes even after a failure. `release` gives up the handle, so the destructor does not close
    // it a second time.
    return std::fclose(handle.release()) == 0 && synced;
}

std::optional<std::string> readFile(const std::string& path) {
    File file(path, File::Mode::Read);
    if (!file) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    // An empty file gives an empty string, not nothing. A file that has shrunk since it was opened
    // gives nothing.
    if (!file.read(bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

}  // namespace se
