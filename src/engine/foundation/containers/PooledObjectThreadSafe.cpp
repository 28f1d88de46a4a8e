/*
 * Routes class-level new and delete to the thread cache, or to the global heap when kPooled is
 * false.
 */
#include "engine/foundation/containers/PooledObjectThreadSafe.h"

#include "engine/foundation/containers/ObjectPoolRegistry.h"
#include "engine/foundation/containers/PoolThreadCache.h"

#include <new>

namespace vek {

void* PooledObjectThreadSafe::operator new(size_t size)
{
    if constexpr (!kPooled)
        return ::operator new(size);
    return PoolThreadCache::Acquire(size);
}

void PooledObjectThreadSafe::operator delete(void* pointer, size_t size) noexcept
{
    if constexpr (!kPooled) {
        // Unsized: clang offers the sized form only with -fsized-deallocation.
        ::operator delete(pointer);
        return;
    }
    // Null must stop here, because the cache writes a link into whatever it is given.
    if (pointer)
        PoolThreadCache::Release(pointer, size);
}

void PooledObjectThreadSafe::TrimPools()
{
    // Must come first: blocks with chunks still in this thread's cache would not count as free.
    PoolThreadCache::FlushThisThread();
    ObjectPoolRegistry::Instance().TrimPools();
}

} // namespace vek
