#pragma once

#include "game/actions/attacks/ActionFreeFire.h"

#include <string>
#include <vector>

namespace vek {

class Actor;
class PerkSimulator;

// A free fire whose weapon and damage follow the charges of the actor's "chargebeam" perk; firing spends
// them all.
class ActionChargeBeam : public ActionFreeFire
{
public:
    explicit ActionChargeBeam(std::shared_ptr<const ActionDefinition> definition);

    bool CanPerform(const AIActorContext& context) override;
    void Begin(ActionContext& context) override;
    const DamageInfo* GetDamageModifier(ActionContext& context) override;

    // "WeaponCharge1", "WeaponCharge2", ... while such a key exists; each defaults to the action's weapon.
    std::vector<std::string> ChargeWeapons;
    DamageInfo Damage;

private:
    // Picks the weapon of the actor's charges; the charges, 0 without the perk.
    int32_t ChooseWeapon(PerkSimulator& perks, const Actor& actor);
};

} // namespace vek
