#pragma once

#include "engine/foundation/containers/AddressSanitizer.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace vek {

// Memory for records made by the thousand while a file loads and then kept: each thread carves them, one
// after another, out of 64 KiB chunks of its own, without a call into the heap per record. A chunk goes back
// to the heap once the thread has moved on from it and every record in it is freed, on whatever thread, so
// records may outlive what made them. Large or over-aligned objects come from the heap, as does everything
// in sanitizer builds, so that a use after free is caught.
class RecordArena
{
public:
    static constexpr bool kCarved = !VEK_ADDRESS_SANITIZER;

    static void* Allocate(size_t bytes, size_t alignment);
    // `memory` came from Allocate with the same size and alignment.
    static void Free(void* memory, size_t bytes, size_t alignment) noexcept;
    // Chunks not yet given back, over all threads.
    static size_t LiveChunks();
};

// The allocator for std::allocate_shared: a record and its shared count carved as one.
template <class T> struct RecordAllocator
{
    using value_type = T;

    RecordAllocator() = default;
    template <class U> RecordAllocator(const RecordAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(RecordArena::Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* memory, size_t count) noexcept
    {
        RecordArena::Free(memory, count * sizeof(T), alignof(T));
    }

    template <class U> bool operator==(const RecordAllocator<U>&) const noexcept { return true; }
};

} // namespace vek
