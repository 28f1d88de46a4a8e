/*
 * Keeps an order's running weight together with the list of terms behind it, and turns order kinds
 * into names.
 */
#include "game/actions/ai/AIOrder.h"

#include "game/definitions/actors/AIWeight.h"

#include <array>

namespace vek {

void AIOrder::AddWeight(const AIWeight& weight, float x)
{
    Weight += weight.Constant + weight.Linear * x;
    // Only the address is kept, so the weight must outlive the order and its copies.
    AppliedWeights.emplace_back(&weight, x);
}

std::string_view OrderKindName(int32_t kind)
{
    static constexpr std::array<std::string_view, 7> kNames = {"Idle", "Move",  "Approach", "Flee",
                                                               "Fire", "Melee", "Ability"};
    return kind >= 0 && size_t(kind) < kNames.size() ? kNames[size_t(kind)] : std::string_view();
}

} // namespace vek
