#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace vek {

struct AIWeight;

// One candidate order of the enemy AI; the actor keeps a copy of the chosen one.
struct AIOrder
{
    enum OrderTypeEnum : int32_t
    {
        kIdle = 0,
        kMove = 1,
        kApproach = 2,
        kFlee = 3,
        kFire = 4,
        kMelee = 5,
        kAbility = 6,
    };

    // Applies Constant + Linear * x to the weight and notes the term for the debug browser.
    void AddWeight(const AIWeight& weight, float x);

    int32_t Kind = kIdle;
    // On the actor: not yet turned into an action.
    bool Pending = true;
    std::vector<std::pair<const AIWeight*, float>> AppliedWeights;
    float Weight = 0.0f;
    float Factor = 1.0f;
    iVector2 Tile{0, 0};
    float AimAngle = 0.0f; // radians
    uint32_t TargetId = 0;
    int32_t AbilityIndex = -1;
};

// "Idle" .. "Ability" for the kinds 0 to 6; empty for any other value.
std::string_view OrderKindName(int32_t kind);

} // namespace vek
