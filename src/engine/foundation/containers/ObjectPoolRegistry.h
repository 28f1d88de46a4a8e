#pragma once

#include "engine/foundation/containers/ObjectPool.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vek {

// One ObjectPool per object size, made on first use and kept for the whole run. Thread-safe. Lock order:
// the registry's mutex is released before a pool's is taken, except in TrimPools, which holds it while
// it trims each pool in turn.
class ObjectPoolRegistry
{
public:
    // Exists from static initialisation on and is never destroyed, so objects freed at exit still find
    // their pool.
    static ObjectPoolRegistry& Instance();

    ObjectPoolRegistry();
    ObjectPoolRegistry(const ObjectPoolRegistry&) = delete;
    ObjectPoolRegistry& operator=(const ObjectPoolRegistry&) = delete;

    ObjectPool& GetOrCreatePool(size_t objectSize);
    // Null when no object of that size was ever allocated.
    ObjectPool* FindPool(size_t objectSize);
    void TrimPools();

private:
    std::mutex m_mutex;
    std::unordered_map<size_t, std::unique_ptr<ObjectPool>> m_pools;
};

} // namespace vek
