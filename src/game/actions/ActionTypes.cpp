#include "game/actions/ActionTypes.h"

#include "game/actions/ActionActivate.h"
#include "game/actions/ActionActivateTurret.h"
#include "game/actions/ActionAddObject.h"
#include "game/actions/ActionChargeBeam.h"
#include "game/actions/ActionChargeHeal.h"
#include "game/actions/ActionFactory.h"
#include "game/actions/ActionFreeFire.h"
#include "game/actions/ActionGuard.h"
#include "game/actions/ActionHeal.h"
#include "game/actions/ActionMelee.h"
#include "game/actions/ActionRoam.h"
#include "game/actions/ActionSelfDestruct.h"
#include "game/actions/ActionSetModifier.h"
#include "game/actions/ActionSpawnActor.h"
#include "game/actions/ActionSpawnChildObjects.h"
#include "game/actions/ActionSpawnGroup.h"
#include "game/actions/ActionSpawnReinforcements.h"
#include "game/actions/ActionTaunt.h"
#include "game/actions/ActionTeleport.h"
#include "game/actions/ActionWalk.h"

#include <string>
#include <utility>

namespace vek {
namespace {

template <class Kind> ActionCreator MakeCreator()
{
    return [](std::shared_ptr<const ActionDefinition> definition) {
        return ActionPtr(new Kind(std::move(definition)));
    };
}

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
    return MakeCreator<Action>();
}

} // namespace

void RegisterActionTypes()
{
    for (const std::string_view className : kActionClassNames)
        RegisterActionCreator(std::string(className), CreatorFor(className));
}

} // namespace vek
