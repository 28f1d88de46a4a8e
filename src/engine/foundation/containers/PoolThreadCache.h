#pragma once

#include <cstddef>

namespace vek {

// Per-thread stacks of free chunks in front of the process-wide pools of ObjectPoolRegistry, so that most
// pooled allocations and releases take no lock: a thread refills its stack of one size from the pool 64
// chunks at a time and gives the older half back once it holds 512. A thread's chunks go back to the pools
// when it ends; after that (objects freed by static destructors) its calls go to the pools directly.
class PoolThreadCache
{
public:
    // A chunk of `size` bytes. Throws std::bad_alloc when no new pool block can be had.
    static void* Acquire(size_t size);
    // `chunk` came from Acquire with the same `size`, on any thread. Aborts when no pool of that size
    // exists, since handing memory of unknown origin to any allocator would corrupt it.
    static void Release(void* chunk, size_t size) noexcept;
    // Gives every chunk the calling thread holds back to its pool, as before a Trim.
    static void FlushThisThread() noexcept;
};

} // namespace vek
