/*
 * Maps each object size to its one pool, creating the pool on first request and handing out plain
 * references to it.
 */
#include "engine/foundation/containers/ObjectPoolRegistry.h"

namespace vek {

namespace {

// Made before main, so no two threads race to create it.
ObjectPoolRegistry& g_registryPrimer = ObjectPoolRegistry::Instance();

} // namespace

ObjectPoolRegistry& ObjectPoolRegistry::Instance()
{
    static ObjectPoolRegistry* registry = new ObjectPoolRegistry();
    return *registry;
}

ObjectPoolRegistry::ObjectPoolRegistry() : m_pools(16) {}

ObjectPool& ObjectPoolRegistry::GetOrCreatePool(size_t objectSize)
{
    std::lock_guard lock(m_mutex);
    std::unique_ptr<ObjectPool>& pool = m_pools[objectSize];
    if (!pool)
        pool = std::make_unique<ObjectPool>(objectSize);
    // The reference stays valid after unlocking: entries are never erased, and a rehash does not
    // move the pool itself.
    return *pool;
}

ObjectPool* ObjectPoolRegistry::FindPool(size_t objectSize)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_pools.find(objectSize);
    return it == m_pools.end() ? nullptr : it->second.get();
}

void ObjectPoolRegistry::TrimPools()
{
    std::lock_guard lock(m_mutex);
    // Holding both locks cannot deadlock, as no pool method calls the registry.
    for (auto& [size, pool] : m_pools)
        pool->Trim();
}

} // namespace vek
