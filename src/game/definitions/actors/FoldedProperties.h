#pragma once

#include "engine/foundation/archive/PropertyMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// The "Property" values that the crew assembly folds into an actor, converted from their text once when the
// changes load, because an assembly runs at every rebuild of an actor's actions. A property the changes lack
// holds what leaves a fold alone: 0 for a sum, 1 for a product, an empty text.
struct FoldedProperties
{
    enum IntSum : size_t { kHitPoints, kDamageShrug, kJumpHeight, kMeleeReturnDamage, kIntSumCount };
    enum FloatProduct : size_t { kExpMultiplier, kHurtMultiplier, kAimShakeAmplitude, kFloatProductCount };
    enum FloatSum : size_t { kRunDistance, kWalkDistance, kDodgeMelee, kWalkSpeed, kFloatSumCount };

    std::array<int64_t, kIntSumCount> intSums{}; // int32 values, widened once for the fold's 64-bit sums
    std::array<float, kFloatProductCount> floatProducts{1.0f, 1.0f, 1.0f};
    std::array<float, kFloatSumCount> floatSums{};
    std::string immuneTo;

    static FoldedProperties Read(const PropertyMap& properties);
};

} // namespace vek
