#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// Who dealt a hit, where it landed and how hard it pushes what it breaks.
struct HitSource
{
    uint32_t AttackerId = 0; // 0, or an id that is no actor, when no actor attacks
    // The bone or body part that was hit; may be empty.
    std::string PartName;
    fpVector2 HitPoint; // world pixels
    fpVector2 Impulse;  // given to the body parts of a character the hit breaks
    fpVector2 ImpulsePerDamage;
    float DamageFactor = 1.0f; // below 1 for splash with falloff
};

// What the damage computation makes of a hit.
struct HitResult
{
    int32_t Damage = 0; // never negative
    bool Critical = false;
    bool PerkBonus = false;
    // The target is immune, or (predicting) cannot be killed.
    bool Ineffective = false;
    bool RemainderTaken = false;
    bool CriticalRemainderTaken = false;
    // The attacker's perks that took part.
    std::vector<std::string> Perks;
};

} // namespace vek
