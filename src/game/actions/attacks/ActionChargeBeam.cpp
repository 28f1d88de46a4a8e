/*
 * Adapts the aimed shot to a perk's charge count. The weapon name is chosen again both when
 * availability is checked and when the action begins, since the base class reads that name in
 * each. The damage bonus is worked out when a shot asks for it, and asking also spends the
 * charges.
 */
#include "game/actions/attacks/ActionChargeBeam.h"

#include "game/actions/ActionContext.h"
#include "game/actions/ActionFeedback.h"
#include "game/actions/PerkDataLookups.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/mission/perks/PerkDataChargebeam.h"
#include "game/mission/perks/PerkSimulator.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <utility>

namespace vek {
namespace {

constexpr std::string_view kChargePerk = "chargebeam";

} // namespace

ActionChargeBeam::ActionChargeBeam(std::shared_ptr<const ActionDefinition> definition)
    : ActionFreeFire(std::move(definition))
{
    const PropertyMap& properties = Definition->properties;
    // The first missing number ends the list: with keys 1 and 3 but no 2, one weapon is kept.
    for (int32_t n = 1;; ++n) {
        const std::string key = "WeaponCharge" + std::to_string(n);
        if (!properties.Find(std::string_view(key)))
            break;
        ChargeWeapons.push_back(properties.GetString(key, WeaponName));
    }
}

// Without charges WeaponName keeps its last value, so callers must look at the returned count.
int32_t ActionChargeBeam::ChooseWeapon(PerkSimulator& perks, const Actor& actor)
{
    const PerkDataChargebeam* data = FindPerkDataChargebeam(perks, actor, kChargePerk);
    const int32_t charges = data ? data->Charges : 0;
    // More charges than weapons keep the last, strongest one.
    if (charges >= 1 && !ChargeWeapons.empty())
        WeaponName = ChargeWeapons[size_t(std::min<int32_t>(charges, int32_t(ChargeWeapons.size())) - 1)];
    return charges;
}

bool ActionChargeBeam::CanPerform(const AIActorContext& context)
{
    // Must come before the base check, which looks up the weapon by WeaponName.
    const int32_t charges = ChooseWeapon(context.Owner->GetPerkSimulator(), *context.TheActor);
    if (!ActionFreeFire::CanPerform(context))
        return false;
    if (charges > 0)
        return true;
    // Set after the base check, which clears the feedback when it succeeds.
    SetFeedback(*this, "action_disabled_no_charges");
    return false;
}

void ActionChargeBeam::Begin(ActionContext& context)
{
    ChooseWeapon(context.Owner.GetPerkSimulator(), context.TheActor);
    ActionFreeFire::Begin(context);
}

const DamageInfo* ActionChargeBeam::GetDamageModifier(ActionContext& context)
{
    // The result points to this member, so each call overwrites the damage handed out before.
    Damage = DamageInfo();
    Damage.amount = 0;
    PerkSimulator& perks = context.Owner.GetPerkSimulator();
    PerkDataChargebeam* data = FindPerkDataChargebeam(perks, context.TheActor, kChargePerk);
    if (!data || data->Charges <= 0)
        return &Damage;
    std::vector<int32_t> steps;
    // An empty list adds nothing; the charges are spent all the same.
    if (perks.GetChargeBeamSteps(context.TheActor, steps) && !steps.empty())
        Damage.amount = steps[size_t(std::min<int32_t>(int32_t(steps.size()), data->Charges) - 1)];
    // Comes after the step lookup, which still needs the charge count. With steps 2, 4, 6 and five
    // charges, the amount is 6.
    perks.ApplyIncrementalModifier(*data, 0);
    return &Damage;
}

} // namespace vek
