#pragma once

#include "game/mission/perks/PerkDataChargebeam.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class Actor;
class GameObject;
class Simulator;
class World;
struct DamageInfo;
struct HitResult;
struct HitSource;
struct UpdateInfo;

// The perks of the actors in battle. A stand-in until the perk rules exist: no perk changes a hit, and the
// charge-heal steps are the ones set here and the charge-beam steps the perk's own list.
class PerkSimulator
{
public:
    PerkSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}

    // May lower the hit's damage (never raise it).
    void ModifyIncomingDamage(Actor& /*target*/, const HitSource&, HitResult&) {}
    // The attacker's flanking bonus, a forced critical hit and the names of the perks used.
    void ApplyFlankerCrit(Actor& /*attacker*/, GameObject& /*target*/, const DamageInfo&, const HitSource&,
                          bool /*predicting*/, int32_t& bonus, bool& forcedCritical,
                          std::vector<std::string>& /*perks*/)
    {
        bonus = 0;
        forcedCritical = false;
    }
    void OnFlanked(Actor& /*attacker*/, GameObject& /*target*/, const std::vector<std::string>& /*perks*/,
                   bool /*perkBonus*/)
    {
    }
    // The after-hit perks of both sides.
    void ApplyHitPerks(Actor& /*attacker*/, GameObject& /*target*/, int32_t /*damage*/, const DamageInfo&,
                       const HitSource&, bool /*died*/)
    {
    }

    // What a charge heal mends for 1, 2, ... charges spent.
    const std::vector<int32_t>& GetChargeHealSteps(const Actor&) const { return chargeHealSteps; }
    // False when the actor has no "chargebeam" perk; else its damage for 1, 2, ... charges, from the
    // perk's property "ChargeStepDamage" (numbers split by ';').
    bool GetChargeBeamSteps(const Actor& actor, std::vector<int32_t>& steps) const;
    // The charges become the value.
    void ApplyIncrementalModifier(PerkDataChargebeam& data, int32_t value) { data.Charges = value; }

    std::vector<int32_t> chargeHealSteps;
};

} // namespace vek
