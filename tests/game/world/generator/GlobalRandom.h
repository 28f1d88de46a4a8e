#pragma once

#include "engine/foundation/Random.h"

#include <cstdint>

namespace vek::test {

// Loading the tables and making a map draw from the global Random, so it starts before them and ends after.
struct GlobalRandom
{
    explicit GlobalRandom(uint32_t seed) { Random::InitGlobal(seed); }
    ~GlobalRandom() { Random::ShutdownGlobal(); }
};

} // namespace vek::test
