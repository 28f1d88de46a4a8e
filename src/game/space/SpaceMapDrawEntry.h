#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

namespace vek {

class FontLayout;
class ParticleEffect;
class RigidCharacter;
struct SpaceMapSprite;

// One thing the space map draws in its depth-sorted pass. Only the pointer of the entry's kind is set.
struct SpaceMapDrawEntry
{
    enum KindType : int32_t
    {
        kEffect = 0,
        kCharacter = 1,
        kSprite = 2,
        kLabel = 3,
    };

    // Greater is further away and drawn first.
    float depth = 0.0f;
    // -1 behind its character, 0 the character, +1 in front.
    int32_t order = 0;
    int32_t kind = kEffect;
    // Sprites sort by their texture's GL name and labels by their font, so equal ones batch together.
    uintptr_t group = 0;
    // The position in the collected list.
    uint32_t sequence = 0;
    ParticleEffect* effect = nullptr;
    const RigidCharacter* character = nullptr;
    const SpaceMapSprite* sprite = nullptr;
    const FontLayout* label = nullptr;
    // A sprite's node.
    fpVector2 position;

    // Greater depth, then lower order, lower kind, the group of two sprites or two labels, then sequence.
    static bool DrawsBefore(const SpaceMapDrawEntry& a, const SpaceMapDrawEntry& b);
};

} // namespace vek
