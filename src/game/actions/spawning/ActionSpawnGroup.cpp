/*
 * Plays an activation animation for a second and then brings a named group into the battle at a
 * spawn point. The availability check and the perform step each look up the group and the point
 * themselves, so only AnimationTimer is carried from frame to frame. That timer is also the state:
 * at zero or below, the next perform call starts the animation.
 */
#include "game/actions/spawning/ActionSpawnGroup.h"

#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/GroupDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kActivateTime = 1.0f;

} // namespace

const GroupDefinition* ActionSpawnGroup::GetGroup() const
{
    // The result is borrowed, so callers must not delete it; an unset property gives null without
    // a table lookup.
    const std::string name = Definition->properties.GetString("SpawnGroup", "");
    return name.empty() ? nullptr : GroupDefinition::GetTable().Find(name).get();
}

bool ActionSpawnGroup::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context))
        return false;
    const GroupDefinition* group = GetGroup();
    if (!group || !context.Owner->GetGameObjectSimulator().FindSpawnPoint(context.Position))
        return false;
    // One exhausted member blocks the whole group, because its members are spawned together in a
    // single call.
    for (const const_string_ref member : group->entries)
        if (context.TheWorld->Spawns.GetRemaining(member.view(), context.TheActor->Id) <= 0)
            return false;
    return true;
}

void ActionSpawnGroup::UpdatePerform(float dt, ActionContext& context)
{
    // With frames of 0.25 s, the first call raises the trigger and sets 1.0, and the fourth call
    // after it reaches 0 and spawns.
    if (AnimationTimer <= 0.0f) {
        context.TheActor.RaiseAnimationTrigger("specialActivate");
        AnimationTimer = kActivateTime;
        return;
    }
    AnimationTimer -= dt;
    if (AnimationTimer > 0.0f)
        return;
    AnimationTimer = 0.0f;
    // Set before the lookups, so the action still finishes when no spawn point is found any more.
    context.Proceed = true;
    GameObjectSimulator& objects = context.Owner.GetGameObjectSimulator();
    const GroupDefinition* group = GetGroup();
    GameObject* point = group ? objects.FindSpawnPoint(context.TheActor.Body.GetPosition()) : nullptr;
    if (!point)
        return;
    std::vector<std::string> names;
    for (const const_string_ref member : group->entries)
        names.push_back(member.str());
    objects.SpawnGroup(names, *point);
}

void ActionSpawnGroup::AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                                   std::vector<AIOrder>& orders)
{
    AddAbilityOrder(context, abilityIndex, orders, true, true);
}

} // namespace vek
