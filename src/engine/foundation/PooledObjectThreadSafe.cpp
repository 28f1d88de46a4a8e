/*
 * Sends the new and delete of derived classes to a pool chosen by object size. Allocation creates
 * the pool when there is none yet, while release only looks it up, so both must see the same size.
 */
#include "engine/foundation/PooledObjectThreadSafe.h"

#include "engine/foundation/LogHandler.h"
#include "engine/foundation/ObjectPoolRegistry.h"

#include <boost/format.hpp>

#include <cstdlib>

namespace vek {

void* PooledObjectThreadSafe::operator new(size_t size)
{
    return ObjectPoolRegistry::Instance().GetOrCreatePool(size).Acquire();
}

void PooledObjectThreadSafe::operator delete(void* pointer, size_t size) noexcept
{
    if (!pointer)
        return;
    // Creating a pool here would be wrong: a chunk can only go back to the pool that handed it
    // out.
    ObjectPool* pool = ObjectPoolRegistry::Instance().FindPool(size);
    if (!pool) {
        // Memory of unknown origin: handing it to any allocator would corrupt it.
        LogHandler::Log(LogChannel::kSystem, LogHandler::kFatal,
                        (boost::format("Pooled object of %1% bytes released without a pool") % size).str());
        std::abort();
    }
    pool->Release(pointer);
}

void PooledObjectThreadSafe::TrimPools()
{
    ObjectPoolRegistry::Instance().TrimPools();
}

} // namespace vek
