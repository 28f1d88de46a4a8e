#include "game/battle/actors/ActorActionSimulator.h"

#include "game/actions/ActionFactory.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

namespace vek {

ActionPtr ActorActionSimulator::GrantDefaultAction(Actor& actor, const_string_ref name)
{
    ActionPtr action = CreateAction(name.view());
    if (!action)
        return nullptr;
    action->Id = m_world.AssignActionId();
    actor.Actions.push_back(action);
    return action;
}

void ActorActionSimulator::CancelAction(Actor& actor)
{
    actor.CurrentAction.reset();
    actor.ActionState = Actor::kNoAction;
}

void ActorActionSimulator::EndAllActions()
{
    m_world.Registry.Actors.ForEach([this](Actor& actor) { CancelAction(actor); });
}

} // namespace vek
