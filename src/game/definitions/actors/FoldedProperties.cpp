/*
 * Converts the text values of a property map into typed arrays by walking name tables in step with
 * the enums of the header. A name's position picks its slot: "HurtMultiplier" is at index 1, so
 * its value lands in floatProducts[kHurtMultiplier]. A name the map lacks leaves its slot at the
 * neutral start value.
 */
#include "game/definitions/actors/FoldedProperties.h"

#include <string_view>

namespace vek {
namespace {

// In the order of the enums.
constexpr std::string_view kIntSumNames[] = {"HitPoints", "DamageShrug", "JumpHeight", "MeleeReturnDamage"};
constexpr std::string_view kFloatProductNames[] = {"ExpMultiplier", "HurtMultiplier", "AimShakeAmplitude"};
constexpr std::string_view kFloatSumNames[] = {"RunDistance", "WalkDistance", "DodgeMelee", "WalkSpeed"};
// The counts catch a missing or extra name, but two swapped names still compile and would trade
// values.
static_assert(std::size(kIntSumNames) == FoldedProperties::kIntSumCount);
static_assert(std::size(kFloatProductNames) == FoldedProperties::kFloatProductCount);
static_assert(std::size(kFloatSumNames) == FoldedProperties::kFloatSumCount);

} // namespace

FoldedProperties FoldedProperties::Read(const PropertyMap& properties)
{
    FoldedProperties folded;
    for (size_t i = 0; i < kIntSumCount; ++i)
        if (const Variant* value = properties.Find(kIntSumNames[i]))
            folded.intSums[i] = value->AsInt();
    for (size_t i = 0; i < kFloatProductCount; ++i)
        if (const Variant* value = properties.Find(kFloatProductNames[i]))
            folded.floatProducts[i] = value->AsFloat();
    for (size_t i = 0; i < kFloatSumCount; ++i)
        if (const Variant* value = properties.Find(kFloatSumNames[i]))
            folded.floatSums[i] = value->AsFloat();
    if (const Variant* value = properties.Find("ImmuneTo"))
        folded.immuneTo = value->AsString();
    return folded;
}

} // namespace vek
