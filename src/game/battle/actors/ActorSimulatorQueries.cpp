#include "game/battle/actors/ActorSimulator.h"

#include "game/definitions/actors/ActorDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <cstdlib>

namespace vek {
namespace {

bool IsSideNeighbour(iVector2 tile, iVector2 other)
{
    return std::abs(other.x - tile.x) == 1 && std::abs(other.y - tile.y) <= 1;
}

} // namespace

void ActorSimulator::CollectAdjacentTargets(const Actor& actor, iVector2 tile, bool actorsOnly,
                                            std::vector<uint32_t>& out) const
{
    out.clear();
    const auto visit = [&](const GameObject& object) {
        if (object.RemovalState == 0 && !object.Definition->isFlying && object.Faction != actor.Faction &&
            IsSideNeighbour(tile, object.GetTilePosition()))
            out.push_back(object.Id);
    };
    if (actorsOnly)
        m_world.Registry.Actors.ForEach(visit);
    else
        m_world.Registry.GameObjects.ForEach(visit);
}

bool ActorSimulator::HasAdjacentTargets(const Actor& actor, iVector2 tile, bool actorsOnly) const
{
    std::vector<uint32_t> targets;
    CollectAdjacentTargets(actor, tile, actorsOnly, targets);
    return !targets.empty();
}

iVector2 ActorSimulator::GetTargetTile(const Actor& actor) const
{
    return actor.PendingPath.empty() ? actor.Entity::GetTilePosition() : actor.PendingPath.front().Tile;
}

Actor* ActorSimulator::FindActorByName(std::string_view name) const
{
    Actor* found = nullptr;
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (!found && actor.ActorDef->GetName().view() == name)
            found = &actor;
    });
    return found;
}

void ActorSimulator::OnActorHit(Actor& actor, int32_t damage)
{
    if (!actor.AlertFlags[Actor::kBlockAlertFlag])
        actor.Active = true;
    actor.DamageTakenThisTurn += damage;
}

void ActorSimulator::EndWalk(Actor& actor, float distanceWalked)
{
    if (distanceWalked > actor.WalkDistanceLeft && actor.ActorDef->canSprint && actor.ActionsLeft > 0)
        actor.ActionsLeft = 0;
    actor.WalkDistanceLeft = 0.0f;
}

} // namespace vek
