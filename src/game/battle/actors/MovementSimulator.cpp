#include "game/battle/actors/MovementSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/world/entities/Actor.h"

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

} // namespace vek
