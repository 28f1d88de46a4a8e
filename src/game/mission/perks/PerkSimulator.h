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

// The perks of the actors in battle. A stand-in until the perk rules exist: no perk changes a hit; the charge
// queries read the charge perk itself.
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

    // The charge perk's charges; 0 without the perk.
    static int32_t GetChargeLevel(const Actor& actor);
    // How many charges the perk has steps for: the longer of its two step lists; 0 without the perk.
    static int32_t GetChargeStepCount(const Actor& actor);
    // False when the actor has no "chargebeam" perk; else its damage for 1, 2, ... charges, from the
    // perk's property "ChargeStepDamage" (numbers split by ';').
    static bool GetChargeBeamSteps(const Actor& actor, std::vector<int32_t>& steps);
    // Likewise what a charge heal mends, from "ChargeStepHeal".
    static bool GetChargeHealSteps(const Actor& actor, std::vector<int32_t>& steps);
    // The step for the current charges, the last one past the list; 0 without charges or steps.
    static int32_t GetChargeBeamDamage(const Actor& actor);
    static int32_t GetChargeHealAmount(const Actor& actor);
    // The charges become the value.
    void ApplyIncrementalModifier(PerkDataChargebeam& data, int32_t value) { data.Charges = value; }
};

} // namespace vek
