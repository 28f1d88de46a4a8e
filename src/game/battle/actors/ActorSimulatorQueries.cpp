/*
 * Answers questions about who holds a tile, what can be reached and who stands beside whom.
 * Occupancy follows one rule throughout: a standing actor or raised cover holds its own tile,
 * while a walking actor holds only the tile its walk ends on. Physics queries find the standing
 * holders and a pass over the registry adds the walkers. Several queries fill the one scratch list
 * owned by the physics world, so its contents must be used up before the next such query. Most of
 * the code only reads, but CanReachTile also stops the actor and gives it a path, and
 * ActivateTurrets changes actors.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "engine/foundation/math/fpRect.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"
#include "game/world/paths/TilePath.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <cstdlib>

namespace vek {
namespace {

constexpr uint32_t kOccupyingKinds = kObjectKindActor | kObjectKindCover;
// A pop-up cover object from this state on is down and holds no tile.
constexpr int32_t kLoweredPopUpState = 2;
constexpr float kReachCostLimit = 100000.0f;
constexpr int32_t kLockedDoorBlock = 2;
constexpr int32_t kLockedDoorOrAirBlock = 0x82;

// Beside means one column away and at most one row apart. For tile (5,5), (6,4) counts, but (5,4)
// directly in line above does not, nor does the tile itself.
bool IsSideNeighbour(iVector2 tile, iVector2 other)
{
    return std::abs(other.x - tile.x) == 1 && std::abs(other.y - tile.y) <= 1;
}

fpRect TileRect(iVector2 tile)
{
    return {float(tile.x * kTileWidth), float(tile.y * kTileHeight), float(kTileWidth), float(kTileHeight)};
}

// Orders by row, then column, so (3,1) comes before (1,2). Sorting and searching occupied tiles
// must both use this same order.
bool RowMajor(iVector2 a, iVector2 b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// Edges that merely touch do not overlap: a box starting at x 16 misses a rectangle that covers 0
// to 16.
bool OverlapsStrictly(const GameObject& object, const fpRect& rect)
{
    const fpVector2 corner = object.Body.GetPosition() + object.Body.BoxOrigin;
    const fpVector2 size = object.Body.BoxSize;
    return corner.x < rect.x + rect.width && corner.x + size.x > rect.x && corner.y < rect.y + rect.height &&
           corner.y + size.y > rect.y;
}

} // namespace

GameObject* ActorSimulator::FindActorAtTile(iVector2 tile, const Actor* excluded, bool overlap) const
{
    const fpRect rect = TileRect(tile);
    std::vector<Entity*>& listed = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(rect, kOccupyingKinds, listed);
    return FindHolder(listed, tile, excluded, overlap ? &rect : nullptr);
}

// Builds a sorted list without duplicates for IsOccupiedIn, so that many tiles can be tested
// against one query. The area limits only standing holders; walkers are added wherever their
// destination lies.
void ActorSimulator::GatherOccupiedTiles(const fpRect& area, const Actor* excluded,
                                         std::vector<iVector2>& out) const
{
    out.clear();
    std::vector<Entity*>& listed = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(area, kOccupyingKinds, listed);
    for (Entity* entity : listed)
        if (const GameObject* holder = AsHolder(*entity, excluded))
            out.push_back(holder->GetTilePosition());
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (&actor != excluded && actor.RemovalState == 0 && !actor.WalkPath.steps.empty())
            out.push_back(actor.GetWalkDestination());
    });
    std::sort(out.begin(), out.end(), RowMajor);
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// The list must come from GatherOccupiedTiles or be sorted by RowMajor, since a binary search over
// any other order gives wrong answers.
bool ActorSimulator::IsOccupiedIn(const std::vector<iVector2>& occupiedTiles, iVector2 tile)
{
    return std::binary_search(occupiedTiles.begin(), occupiedTiles.end(), tile, RowMajor);
}

// Returns the entity as a tile holder, or null if it holds nothing where it is now. Walking actors
// are refused here because callers count them at their destination instead.
GameObject* ActorSimulator::AsHolder(Entity& listed, const Actor* excluded)
{
    if (listed.RemovalState != 0 || listed.Type != EntityType::GameObject)
        return nullptr;
    auto& object = static_cast<GameObject&>(listed);
    if (object.OccupancyState >= kLoweredPopUpState)
        return nullptr;
    if (!object.IsActor())
        return &object;
    const auto& actor = static_cast<const Actor&>(object);
    return actor.WalkPath.steps.empty() && &actor != excluded ? &object : nullptr;
}

// The first listed match wins, and walkers are looked at only when no standing holder fits. A
// given overlapRect also lets a plain object match by its box, so one that reaches into the tile
// from a neighbour still holds it.
GameObject* ActorSimulator::FindHolder(const std::vector<Entity*>& listed, iVector2 tile,
                                       const Actor* excluded, const fpRect* overlapRect) const
{
    for (Entity* entity : listed) {
        GameObject* holder = AsHolder(*entity, excluded);
        if (!holder)
            continue;
        const bool plain = holder->ObjectType == GameObject::kPlain;
        if (holder->GetTilePosition() == tile ||
            (overlapRect && plain && OverlapsStrictly(*holder, *overlapRect)))
            return holder;
    }
    return FindWalkingTo(tile, excluded);
}

GameObject* ActorSimulator::FindWalkingTo(iVector2 tile, const Actor* excluded) const
{
    GameObject* walking = nullptr;
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        // ForEach runs through to the end, so this test keeps the first match from being replaced.
        if (!walking && &actor != excluded && actor.RemovalState == 0 && !actor.WalkPath.steps.empty() &&
            actor.GetWalkDestination() == tile)
            walking = &actor;
    });
    return walking;
}

// Appends to out without clearing it, unlike the other collecting methods here.
void ActorSimulator::CollectEntitiesNearBox(float x, float y, float width, float height,
                                            std::vector<uint32_t>& out) const
{
    // Grows the box by half a tile on each side: the origin moves back by half and the size gains
    // a whole tile.
    const fpRect widened{x - kTileWidth / 2.0f, y - kTileHeight / 2.0f, width + kTileWidth,
                         height + kTileHeight};
    std::vector<Entity*>& listed = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(widened, kObjectKindCover, listed);
    out.reserve(out.size() + listed.size());
    for (const Entity* entity : listed)
        out.push_back(entity->Id);
}

GameObject* ActorSimulator::FindBestInteractable(iVector2 tile, uint32_t entityId, int32_t functions) const
{
    std::vector<GameObject*> listed;
    m_owner.GetPhysicsSimulator().FindInteractablesAtTile(tile, listed);
    const InteractionSimulator& interactions = m_owner.GetInteractionSimulator();
    GameObject* best = nullptr;
    for (GameObject* object : listed) {
        if (object->Id == entityId || !interactions.CanInteract(entityId, object->Id, functions, true))
            continue;
        // On equal priority the later object wins: with priorities 1, 3, 3 the third is returned.
        if (!best || object->Definition->interactPriority >= best->Definition->interactPriority)
            best = object;
    }
    return best;
}

GameObject* ActorSimulator::FindInteractableAt(const Entity& entity, int32_t functions) const
{
    return FindBestInteractable(entity.GetTilePosition(), entity.Id, functions);
}

bool ActorSimulator::IsOnDropOrFlightStep(const Actor& actor) const
{
    if (actor.CurrentStep.IsEmpty())
        return false;
    const GraphEdgeKind kind = actor.CurrentStep.Resolve().kind;
    return kind == GraphEdgeKind::Drop || kind == GraphEdgeKind::JumpUp || kind == GraphEdgeKind::Flying;
}

// More than a test: once the early checks pass, the actor is stopped and its WalkPath is filled
// with the route found. An occupied goal or an actor without a node fails before anything is
// changed.
bool ActorSimulator::CanReachTile(Actor& actor, iVector2 tile, bool ignoreOccupancy)
{
    if (!ignoreOccupancy && FindActorAtTile(tile, &actor, false))
        return false;
    if (!actor.Node)
        return false;
    // Halfway down a ladder or a drop it first finishes the step it is in.
    const GraphNode* start = actor.Node;
    const GraphNode* stepTarget = nullptr;
    if (!actor.CurrentStep.IsEmpty()) {
        const GraphEdge& step = actor.CurrentStep.Resolve();
        if ((step.kind == GraphEdgeKind::Ladder || step.kind == GraphEdgeKind::Drop) && step.to)
            start = stepTarget = step.to;
    }
    m_movement.StopActor(actor);
    PathQuery query;
    query.start = start->worldTile;
    query.goal = tile;
    query.costLimit = kReachCostLimit;
    // Walkers use the flyers' mask 2 with bit 0x80 added, so that extra kind of block stops
    // walkers but not flyers.
    query.blockingMask = actor.ActorDef->isFlying ? kLockedDoorBlock : kLockedDoorOrAirBlock;
    query.heightLimit = actor.ActorDef->jumpHeight;
    m_movement.SearchPath(actor, query, actor.WalkPath);
    // The search began at the far end of the ladder or drop, so its route lacks the step the actor
    // is still in; that step is put back here.
    if (stepTarget)
        actor.WalkPath.AppendStep(actor.CurrentStep);
    if (!actor.WalkPath.steps.empty()) {
        actor.RefreshAnimation = true;
        return true;
    }
    // An empty path is still a success when the actor already stands on the goal.
    return tile == actor.Node->worldTile;
}

// True if World's clear test fails for the actor's own tile or, while it walks, for the tile it is
// heading to.
bool ActorSimulator::IsActorVisible(const Actor& actor) const
{
    if (!m_world.IsEntityTileClear(actor, false))
        return true;
    return !actor.WalkPath.steps.empty() && !m_world.IsTileClear(actor.GetWalkDestination(), false);
}

void ActorSimulator::ActivateTurrets()
{
    if (m_world.TurretState == World::kTurretsWaking)
        m_world.TurretState = World::kTurretsAwake;
    // Turrets are made active before AlertActors runs, so they are already awake when the alert
    // goes out.
    m_world.Registry.Actors.ForEach([](Actor& actor) {
        if (actor.Definition->objectFunction == kObjectFunctionTurret) {
            actor.Activation.Active = true;
            actor.RaiseAnimationTrigger("activate");
            actor.AnimationChanged = true;
        }
    });
    m_alerts.AlertActors();
}

void ActorSimulator::CollectAdjacentTargets(const Actor& actor, iVector2 tile, bool actorsOnly,
                                            std::vector<uint32_t>& out) const
{
    out.clear();
    const auto visit = [&](const GameObject& object) {
        if (IsTargetFor(actor, object) && IsSideNeighbour(tile, object.GetTilePosition()))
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

// The faction test also rules out the actor itself, so callers need not exclude it.
bool ActorSimulator::IsTargetFor(const Actor& actor, const GameObject& object)
{
    return object.RemovalState == 0 && !object.Definition->isFlying && object.Faction != actor.Faction;
}

// Pairs with HasTargetBeside: gather once, then test many tiles. The list is a snapshot and must
// be gathered again after objects move or are removed.
void ActorSimulator::GatherTargetTiles(const Actor& actor, std::vector<iVector2>& out) const
{
    out.clear();
    m_world.Registry.GameObjects.ForEach([&](const GameObject& object) {
        if (IsTargetFor(actor, object))
            out.push_back(object.GetTilePosition());
    });
}

bool ActorSimulator::HasTargetBeside(const std::vector<iVector2>& targetTiles, iVector2 tile)
{
    return std::any_of(targetTiles.begin(), targetTiles.end(),
                       [tile](iVector2 at) { return IsSideNeighbour(tile, at); });
}

iVector2 ActorSimulator::GetTargetTile(const Actor& actor) const
{
    // The qualified call always picks Entity's own GetTilePosition, even where a derived class has
    // its own.
    return actor.WalkPath.steps.empty() ? actor.Entity::GetTilePosition() : actor.GetWalkDestination();
}

// Matches the name in the actor's definition; if several actors share it, the first one visited is
// returned, and null if none has it.
Actor* ActorSimulator::FindActorByName(std::string_view name) const
{
    Actor* found = nullptr;
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (!found && actor.ActorDef->GetName().view() == name)
            found = &actor;
    });
    return found;
}

} // namespace vek
