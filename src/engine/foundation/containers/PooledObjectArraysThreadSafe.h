#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"

#include <cstddef>

namespace vek {

// A pooled object whose arrays come from the pools too, one pool per whole array size.
class PooledObjectArraysThreadSafe : public PooledObjectThreadSafe
{
public:
    using PooledObjectThreadSafe::operator new;
    using PooledObjectThreadSafe::operator delete;
    static void* operator new[](size_t size);
    static void operator delete[](void* pointer, size_t size) noexcept;

protected:
    PooledObjectArraysThreadSafe() = default;
    ~PooledObjectArraysThreadSafe() = default;
};

} // namespace vek
