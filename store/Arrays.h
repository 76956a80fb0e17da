#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>

namespace se {

struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};

/// A large array of numbers. The system zeroes its pages when they are first used, so the threads
/// that fill it share that work, and none has to clear it beforehand.
template <class T>
using ZeroedArray = std::unique_ptr<T[], FreeMemory>;

/// Never null: throws std::bad_alloc, also when the product of the dimensions overflows.
template <class T>
ZeroedArray<T> makeZeroedArray(std::initializer_list<std::size_t> dimensions) {
    std::size_t count = 1;
    if (std::min(dimensions) > 0) {
        for (const std::size_t dimension : dimensions) {
            if (dimension > std::numeric_limits<std::size_t>::max() / sizeof(T) / count) {
                throw std::bad_alloc();
            }
            count *= dimension;
        }
    }
    ZeroedArray<T> array(static_cast<T*>(std::calloc(count, sizeof(T))));
    if (!array) throw std::bad_alloc();
    return array;
}

template <class T>
std::unique_ptr<T[]> copyArray(const T* elements, std::size_t count) {
    std::unique_ptr<T[]> copy(new T[count]);  // std::make_unique would zero it first.
    std::copy_n(elements, count, copy.get());
    return copy;
}

}  // namespace se
