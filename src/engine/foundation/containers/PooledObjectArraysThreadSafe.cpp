/*
 * Forwards array allocation and release to the single-object operators, so the array's total byte
 * count selects the pool.
 */
#include "engine/foundation/containers/PooledObjectArraysThreadSafe.h"

namespace vek {

void* PooledObjectArraysThreadSafe::operator new[](size_t size)
{
    return PooledObjectThreadSafe::operator new(size);
}

void PooledObjectArraysThreadSafe::operator delete[](void* pointer, size_t size) noexcept
{
    PooledObjectThreadSafe::operator delete(pointer, size);
}

} // namespace vek
