#pragma once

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

// The perks of the actors in battle. A stand-in until the perk rules exist: no perk changes a hit.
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
};

} // namespace vek
