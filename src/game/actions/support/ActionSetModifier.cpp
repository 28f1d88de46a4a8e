/*
 * Applies up to three effects in one frame, each switched on by its own property: a modifier on
 * the actor, a modifier on the actors around it, and damage to itself. The availability check
 * looks only at the first, so an action with just an area modifier or damage is never held back by
 * it. The modifiers go on before the damage, so they are already in place when the hit is applied.
 */
#include "game/actions/support/ActionSetModifier.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/world/entities/Actor.h"

#include <string>

namespace vek {

bool ActionSetModifier::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context))
        return false;
    const std::string modifier = Definition->properties.GetString("Modifier", "");
    // The empty name is tested first, so the simulator is not asked about a modifier that was
    // never set.
    if (modifier.empty() ||
        !context.Owner->GetActorSimulator().GetModifierSimulator().HasModifier(*context.TheActor, modifier))
        return true;
    const LocalizationHandler* language = LocalizationHandler::Instance();
    Feedback = language ? language->GetLine("action_disabled_already_active_feedback").str()
                        : std::string("action_disabled_already_active_feedback");
    return false;
}

void ActionSetModifier::UpdatePerform(float, ActionContext& context)
{
    context.Proceed = true;
    const PropertyMap& properties = Definition->properties;
    ModifierSimulator& modifiers = context.Owner.GetActorSimulator().GetModifierSimulator();
    const std::string modifier = properties.GetString("Modifier", "");
    if (!modifier.empty())
        modifiers.ApplyModifier(context.TheActor, modifier);
    const std::string area = properties.GetString("AreaModifier", "");
    if (!area.empty()) {
        // The range also stands in for a missing "AreaModifierLosRange": with 300 set and no other
        // value, both are 300.
        const float range = properties.GetFloat("AreaModifierRange", 0.0f);
        modifiers.ApplyModifierInArea(context.TheActor, area,
                                      properties.GetBool("AreaModifierFriends", false), range,
                                      properties.GetFloat("AreaModifierLosRange", range));
    }
    const int32_t damage = properties.GetInt("TakeDamage", 0);
    // The cost goes through the regular hit path instead of being subtracted directly. It carries
    // a default source, and critical hits are ruled out so that they cannot raise the amount.
    if (damage != 0) {
        DamageInfo hit;
        hit.amount = damage;
        hit.canCrit = false;
        context.Owner.GetGameObjectSimulator().ApplyHit(context.TheActor.Id, hit, HitSource{}, 0);
    }
}

} // namespace vek
