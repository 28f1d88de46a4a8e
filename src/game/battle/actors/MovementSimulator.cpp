#include "game/battle/actors/MovementSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/TilePath.h"

namespace vek {

void MovementSimulator::PlaceActorAt(Actor& actor, fpVector2 position)
{
    StopActor(actor);
    actor.Body.SetPosition(position);
    AttachToGraph(actor);
}

bool MovementSimulator::AttachToGraph(Actor& actor)
{
    actor.Node = m_owner.GetTileMapSimulator().GetNodeOfEntity(actor);
    return actor.Node != nullptr;
}

void MovementSimulator::DetachFromGraph(Actor& actor)
{
    actor.Node = nullptr;
}

void MovementSimulator::StopActor(Actor& actor)
{
    actor.PendingPath.clear();
}

void MovementSimulator::SearchPath(Actor& actor, const PathQuery& query)
{
    actor.PendingPath.clear();
    if (!m_world.Paths)
        return;
    TilePath path;
    m_world.Paths->FindPath(query, path);
    for (const PathStepTarget& target : path.stepTargets)
        if (target.node)
            actor.PendingPath.push_back({target.node->worldTile});
}

} // namespace vek
