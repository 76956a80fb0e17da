/*
 * Wraps the system calls for file positions, sizes, syncing and raw pages, with one set of bodies
 * for Windows and one for Linux, chosen by _WIN32. The sync functions act on the descriptor
 * beneath a stream, so they miss what is still in the stream's buffer until the caller flushes it.
 */
#include "store/Platform.h"

#include <sys/stat.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace se::platform {

#ifdef _WIN32

bool seek(std::FILE* file, std::int64_t position) {
    return _fseeki64(file, position, SEEK_SET) == 0;
}

std::int64_t fileSize(std::FILE* file) {
    struct _stat64 status {};
    if (_fstat64(_fileno(file), &status) != 0) return -1;
    return (status.st_mode & _S_IFMT) == _S_IFREG ? status.st_size : -1;
}

bool meansAbsent(int error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void startWriteBack(std::FILE* /*file*/) {}

bool syncFile(std::FILE* file) {
    return _commit(_fileno(file)) == 0;
}

// The C runtime cannot open a directory; NTFS journals its entries in order.
void syncDirectory(const std::string& /*nativePath*/) {}

void* allocatePages(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void freePages(void* pages, std::size_t /*bytes*/) {
    // MEM_RELEASE demands a size of 0 and frees the whole reservation.
    VirtualFree(pages, 0, MEM_RELEASE);
}

#else

bool seek(std::FILE* file, std::int64_t position) {
    return fseeko(file, position, SEEK_SET) == 0;
}

std::int64_t fileSize(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return -1;
    // For a pipe or a device, st_size does not tell how much can be read.
    return S_ISREG(status.st_mode) ? status.st_size : -1;
}

bool meansAbsent(int error) {
    // ENOTDIR means that a parent in the path is not a directory, so nothing can exist beneath it.
    return error == ENOENT || error == ENOTDIR;
}

void startWriteBack(std::FILE* file) {
    // A length of 0 reaches to the end of the file.
    sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool syncFile(std::FILE* file) {
    return fsync(fileno(file)) == 0;
}

void syncDirectory(const std::string& nativePath) {
    const int directory = open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    fsync(directory);
    close(directory);
}

void* allocatePages(std::size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null.
    if (pages == MAP_FAILED) return nullptr;
    madvise(pages, bytes, MADV_HUGEPAGE);  // Page faults cost more than all we do with the pages.
    return pages;
}

void freePages(void* pages, std::size_t bytes) {
    munmap(pages, bytes);
}

#endif

}  // namespace se::platform
