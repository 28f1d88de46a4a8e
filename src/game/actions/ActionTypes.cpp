/*
 * Connects the class names used by action definitions with the C++ types that implement them.
 * RegisterActionTypes walks kActionClassNames, asks CreatorFor for a creator of each name and
 * hands it to the action factory, from which CreateAction later takes it. A new kind therefore
 * needs both an entry in that list and a branch in CreatorFor: without the entry its creator is
 * not registered here, and without the branch its name yields a plain Action.
 */
#include "game/actions/ActionTypes.h"

#include "game/actions/ActionFactory.h"
#include "game/actions/attacks/ActionChargeBeam.h"
#include "game/actions/attacks/ActionFreeFire.h"
#include "game/actions/attacks/ActionMelee.h"
#include "game/actions/interaction/ActionActivate.h"
#include "game/actions/interaction/ActionActivateTurret.h"
#include "game/actions/interaction/ActionTeleport.h"
#include "game/actions/movement/ActionRoam.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/actions/spawning/ActionAddObject.h"
#include "game/actions/spawning/ActionSpawnActor.h"
#include "game/actions/spawning/ActionSpawnChildObjects.h"
#include "game/actions/spawning/ActionSpawnGroup.h"
#include "game/actions/spawning/ActionSpawnReinforcements.h"
#include "game/actions/support/ActionChargeHeal.h"
#include "game/actions/support/ActionGuard.h"
#include "game/actions/support/ActionHeal.h"
#include "game/actions/support/ActionSelfDestruct.h"
#include "game/actions/support/ActionSetModifier.h"
#include "game/actions/support/ActionTaunt.h"

#include <string>
#include <utility>

namespace vek {
namespace {

// Kind must derive from Action and be constructible from the shared definition. The new object
// starts with a count of 0, and wrapping it in ActionPtr at once takes the first reference, so the
// caller owns it.
template <class Kind> ActionCreator MakeCreator()
{
    return [](std::shared_ptr<const ActionDefinition> definition) {
        return ActionPtr(new Kind(std::move(definition)));
    };
}

// Names are compared whole and with case, so the order of the tests does not matter: "ChargeHeal"
// cannot match "Heal".
ActionCreator CreatorFor(std::string_view className)
{
    if (className == "Walk")
        return MakeCreator<ActionWalk>();
    if (className == "Guard")
        return MakeCreator<ActionGuard>();
    if (className == "Heal")
        return MakeCreator<ActionHeal>();
    if (className == "ChargeHeal")
        return MakeCreator<ActionChargeHeal>();
    if (className == "SetModifier")
        return MakeCreator<ActionSetModifier>();
    if (className == "Taunt")
        return MakeCreator<ActionTaunt>();
    if (className == "SelfDestruct")
        return MakeCreator<ActionSelfDestruct>();
    if (className == "Activate")
        return MakeCreator<ActionActivate>();
    if (className == "ActivateTurret")
        return MakeCreator<ActionActivateTurret>();
    if (className == "Teleport")
        return MakeCreator<ActionTeleport>();
    if (className == "Roam")
        return MakeCreator<ActionRoam>();
    if (className == "SpawnActor")
        return MakeCreator<ActionSpawnActor>();
    if (className == "SpawnGroup")
        return MakeCreator<ActionSpawnGroup>();
    if (className == "SpawnReinforcements")
        return MakeCreator<ActionSpawnReinforcements>();
    if (className == "SpawnChildObjects")
        return MakeCreator<ActionSpawnChildObjects>();
    if (className == "AddObject")
        return MakeCreator<ActionAddObject>();
    if (className == "FreeFire")
        return MakeCreator<ActionFreeFire>();
    if (className == "ChargeBeam")
        return MakeCreator<ActionChargeBeam>();
    if (className == "Melee")
        return MakeCreator<ActionMelee>();
    // Each name now in kActionClassNames has a branch above, so only a name listed without one
    // gets here.
    return MakeCreator<Action>();
}

} // namespace

void RegisterActionTypes()
{
    // The factory keeps the first creator of a name, so running this again would change nothing.
    for (const std::string_view className : kActionClassNames)
        RegisterActionCreator(std::string(className), CreatorFor(className));
}

} // namespace vek
