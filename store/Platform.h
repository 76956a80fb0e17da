#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// All that differs between Windows and Linux.
namespace se::platform {

/// Moves to a position counted from the start, also beyond 2 GiB.
bool seek(std::FILE* file, std::int64_t position);

/// The length of an open file; negative if it is unknown or this is no regular file.
std::int64_t fileSize(std::FILE* file);

/// Whether a system error says "no such file" or "no such path".
bool meansAbsent(int error);

/// Lets the disk begin on what has been written so far, without waiting for it. Only a hint.
void startWriteBack(std::FILE* file);

/// Waits until what was flushed to the file is on the disk.
bool syncFile(std::FILE* file);

/// Waits until the directory's entries are on the disk, as far as the system offers that.
void syncDirectory(const std::string& nativePath);

/// Memory straight from the system, which zeroes each page when it is first used; null if refused.
void* allocatePages(std::size_t bytes);
void freePages(void* pages, std::size_t bytes);

}  // namespace se::platform
