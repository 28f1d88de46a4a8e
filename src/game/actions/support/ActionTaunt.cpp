/*
 * Performs a taunt in one step, putting the "taunt" modifier on an area around the acting actor.
 */
#include "game/actions/support/ActionTaunt.h"

#include "game/actions/ActionContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"

namespace vek {

void ActionTaunt::UpdatePerform(float, ActionContext& context)
{
    context.Proceed = true;
    const PropertyMap& properties = Definition->properties;
    const float range = properties.GetFloat("Range", 0.0f);
    // Without a "LosRange" the range is passed for both radii, so seeing the actor from farther
    // away adds nobody.
    context.Owner.GetActorSimulator().GetModifierSimulator().ApplyModifierInArea(
        context.TheActor, "taunt", false, range, properties.GetFloat("LosRange", range));
}

} // namespace vek
