/*
 * Turns the charges of the actor's perk into hit points for that actor, within one frame. The
 * availability check and the perform step look up the same perk data, and the perform step tests
 * the charges again before it spends them. Healing itself goes through the ApplyHeal shared with
 * the plain heal action.
 */
#include "game/actions/support/ActionChargeHeal.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/actions/ActionContext.h"
#include "game/actions/PerkDataLookups.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/support/ActionHeal.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/mission/perks/PerkDataChargebeam.h"
#include "game/mission/perks/PerkSimulator.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr std::string_view kChargePerk = "chargebeam";

} // namespace

bool ActionChargeHeal::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context))
        return false;
    // Tested before the charges, so an unhurt actor without charges gets the message about
    // injuries.
    if (MissingHitPoints(*context.TheActor) <= 0) {
        Feedback = LocalizationHandler::LineOrKey("action_disabled_no_injured_feedback");
        return false;
    }
    const PerkDataChargebeam* charges =
        FindPerkDataChargebeam(context.Owner->GetPerkSimulator(), *context.TheActor, kChargePerk);
    if (!charges || charges->Charges >= 1)
        return true;
    Feedback = LocalizationHandler::LineOrKey("action_disabled_no_charges");
    return false;
}

void ActionChargeHeal::UpdatePerform(float, ActionContext& context)
{
    context.Proceed = true;
    PerkSimulator& perks = context.Owner.GetPerkSimulator();
    PerkDataChargebeam* charges = FindPerkDataChargebeam(perks, context.TheActor, kChargePerk);
    if (!charges || charges->Charges < 1)
        return;
    // Capped at what is missing: 40 offered with 25 missing heals 25. It has to be worked out
    // before the charges are spent, since it depends on them.
    const int32_t amount =
        std::min(perks.GetChargeHealAmount(context.TheActor), MissingHitPoints(context.TheActor));
    if (amount > 0)
        ApplyHeal(context.Owner, context.TheActor, amount, Definition->properties);
    // Runs even when the amount came out as 0, so the charges go either way.
    perks.ApplyIncrementalModifier(*charges, 0);
}

} // namespace vek
