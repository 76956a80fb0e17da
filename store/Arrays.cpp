#include "store/Arrays.h"

#include <limits>
#include <new>

#include "store/Platform.h"

namespace se {
namespace {

// From here on, the heap would have one thread clear it all, and might never give it back.
constexpr std::size_t kLargeArray = std::size_t{2} << 20;

std::size_t countBytes(std::size_t elementSize, std::initializer_list<std::size_t> dimensions) {
    if (std::min(dimensions) == 0) return 0;
    std::size_t bytes = elementSize;
    for (const std::size_t dimension : dimensions) {
        if (dimension > std::numeric_limits<std::size_t>::max() / bytes) throw std::bad_alloc();
        bytes *= dimension;
    }
    return bytes;
}

}  // namespace

std::shared_ptr<void> allocateZeroed(std::size_t elementSize,
                                     std::initializer_list<std::size_t> dimensions) {
    const std::size_t bytes = countBytes(elementSize, dimensions);
    if (bytes < kLargeArray) return std::make_unique<std::byte[]>(bytes);
    void* pages = platform::allocatePages(bytes);
    if (!pages) throw std::bad_alloc();
    return {pages, [bytes](void* memory) { platform::freePages(memory, bytes); }};
}

}  // namespace se
