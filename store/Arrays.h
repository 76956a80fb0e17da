#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>

namespace se {

/// Zeroed memory for an array. A large one is cleared page by page as it is first used, so the
/// threads that fill it share that work. Never null: throws std::bad_alloc, also when the product
/// of the dimensions overflows.
std::shared_ptr<void> allocateZeroed(std::size_t elementSize,
                                     std::initializer_list<std::size_t> dimensions);

template <class T>
std::shared_ptr<T> makeZeroedArray(std::initializer_list<std::size_t> dimensions) {
    return std::static_pointer_cast<T>(allocateZeroed(sizeof(T), dimensions));
}

template <class T>
std::unique_ptr<T[]> copyArray(const T* elements, std::size_t count) {
    std::unique_ptr<T[]> copy(new T[count]);  // std::make_unique would zero it first.
    std::copy_n(elements, count, copy.get());
    return copy;
}

}  // namespace se
