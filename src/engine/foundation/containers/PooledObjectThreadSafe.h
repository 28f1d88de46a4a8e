#pragma once

#include "engine/foundation/containers/AddressSanitizer.h"

#include <cstddef>

namespace vek {

// Base of the objects made and destroyed by the thousand: their memory comes from a pool per object size
// (ObjectPoolRegistry, through the calling thread's PoolThreadCache) instead of the general heap, from any
// thread. A pooled object must be deleted through its own type or a base with a virtual destructor, so
// the release sees the size it was allocated with. Sanitizer builds take them from the heap instead, so
// that a use after free is caught.
class PooledObjectThreadSafe
{
public:
    static constexpr bool kPooled = !VEK_ADDRESS_SANITIZER;

    static void* operator new(size_t size);
    static void operator delete(void* pointer, size_t size) noexcept;

    // Gives every wholly free pool block back to the system; chunks other threads keep cached keep theirs.
    static void TrimPools();

protected:
    PooledObjectThreadSafe() = default;
    ~PooledObjectThreadSafe() = default;
};

} // namespace vek
