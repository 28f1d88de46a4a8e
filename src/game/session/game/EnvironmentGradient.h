#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <vector>

namespace vek {

class EnvironmentDefinition;

// The environment lookup image the battle lighting reads: 256 x 64 RGBA8 texels, top row first. Row 0 is
// white with alpha 0; row r is environment r - 1 in table order, sampled over depths 0 to 300 (ambient as
// colour, light-map factor as alpha, each clamped to [0, 1]); rows past the last environment are zero.
struct EnvironmentGradient
{
    static constexpr int32_t kWidth = 256;
    static constexpr int32_t kHeight = 64;
    static constexpr float kMaxDepth = 300.0f;

    static std::vector<uint8_t> Build(const DefinitionTable<EnvironmentDefinition>& environments);
};

} // namespace vek
