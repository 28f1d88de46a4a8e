#pragma once

#include "game/mission/perks/PerkDataChargebeam.h"

#include <cstdint>
#include <vector>

namespace vek {

class Actor;
class Simulator;
class World;
struct UpdateInfo;

// The perks of the actors in battle. A stand-in until the perk rules exist: the charge-heal steps are the
// ones set here.
class PerkSimulator
{
public:
    PerkSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    // What a charge heal mends for 1, 2, ... charges spent.
    const std::vector<int32_t>& GetChargeHealSteps(const Actor&) const { return chargeHealSteps; }
    // The charges become the value.
    void ApplyIncrementalModifier(PerkDataChargebeam& data, int32_t value) { data.Charges = value; }

    std::vector<int32_t> chargeHealSteps;
};

} // namespace vek
