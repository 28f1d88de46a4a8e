#pragma once

#include <cstddef>

namespace vek {

// Base of the objects made and destroyed by the thousand: their memory comes from a pool per object size
// (ObjectPoolRegistry) instead of the general heap, from any thread. A pooled object must be deleted
// through its own type or a base with a virtual destructor, so the release sees the size it was
// allocated with.
class PooledObjectThreadSafe
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* pointer, size_t size) noexcept;

    // Gives every wholly free pool block back to the system.
    static void TrimPools();

protected:
    PooledObjectThreadSafe() = default;
    ~PooledObjectThreadSafe() = default;
};

} // namespace vek
