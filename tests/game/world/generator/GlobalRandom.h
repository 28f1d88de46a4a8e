#pragma once

#include "engine/foundation/math/Random.h"

#include <cstdint>

namespace vek::test {

// Making a map (an entity) draws from the global Random, so it starts before the map and ends after it.
struct GlobalRandom
{
    explicit GlobalRandom(uint32_t seed) { Random::InitGlobal(seed); }
    ~GlobalRandom() { Random::ShutdownGlobal(); }
};

} // namespace vek::test
