#include "store/Platform.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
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

bool syncFile(std::FILE* file) {
    return _commit(_fileno(file)) == 0;
}

// The C runtime cannot open a directory; NTFS journals its entries in order.
void syncDirectory(const std::string& /*nativePath*/) {}

#else

bool seek(std::FILE* file, std::int64_t position) {
    return fseeko(file, position, SEEK_SET) == 0;
}

std::int64_t fileSize(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return -1;
    return S_ISREG(status.st_mode) ? status.st_size : -1;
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

#endif

}  // namespace se::platform
