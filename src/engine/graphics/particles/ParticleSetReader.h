#pragma once

#include "engine/graphics/particles/ParticleDefinition.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

struct ParticleSetLimits
{
    static constexpr size_t kMaxFileSize = 4u * 1024u * 1024u;
    static constexpr size_t kMaxEffects = 4096;
    static constexpr size_t kMaxEmitters = 16;
    static constexpr size_t kMaxChildren = 16;
    static constexpr int32_t kMaxParticles = 4096;
    static constexpr float kMaxRate = 10000.0f;
    static constexpr size_t kMaxCurveKeys = 64;
    static constexpr size_t kMaxGradientKeys = 32;
    static constexpr int32_t kMaxDepth = 4;
};

// One ".pe" file as read: its effects in file order and the files it includes, in order.
struct ParticleSetData
{
    std::vector<ParticleEffectDefinition> effects;
    std::unordered_map<std::string, size_t> byName;
    std::vector<std::string> includes;
};

// Throws AssetLoadError "<label>:<line>: <problem>". Child names are checked by the caller once the
// includes are known.
ParticleSetData ReadParticleSet(std::string_view text, const std::string& label);

} // namespace vek
