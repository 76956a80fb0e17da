#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

/// A directory for one fuzzer, in memory: a disk's syncs would take all its time.
struct Scratch {
    Scratch() { std::filesystem::create_directories(path); }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    void write(const std::string& name, const std::uint8_t* bytes, std::size_t size) const {
        std::ofstream(path + "/" + name, std::ios::binary) << std::string(bytes, bytes + size);
    }

    const std::string path = "/dev/shm/indexdata-fuzz-" + std::to_string(getpid());
};

inline void require(bool promise) {
    if (!promise) std::abort();
}
