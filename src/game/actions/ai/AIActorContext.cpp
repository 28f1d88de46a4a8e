/*
 * Answers questions about one actor at its real place or at a trial tile: who its enemies are,
 * which is nearest, whether a line of fire is open and how well a tile shelters. ForActor takes a
 * snapshot and MovedTo derives a copy standing elsewhere, so the queries read the place from the
 * context and not from the body. Target searches start with GatherTargets, which yields the
 * taunter alone or the known targets in id order. They share one static list, so each clears it
 * before gathering, and none may start while another still walks it.
 */
#include "game/actions/ai/AIActorContext.h"

#include "engine/foundation/math/Random.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileTrace.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// The tile bit that stops a line of fire, and the body category that does.
constexpr uint32_t kLineOfFireTileMask = 0x2000000;
constexpr uint32_t kLineOfFireBodyMask = 4;
constexpr uint32_t kTargetCategoryMask = 1;
// Handed to QueryCover by both CheckLineOfFire and EvaluateCover, so the two agree on what counts
// as cover.
constexpr int32_t kCoverHeight = 2;

// Box centre the entity would have at the tile, wherever its body is now, so trial places need no
// move. A tile at world (10, 4) with box origin (-1, 0) and size (2, 3) gives (10, 5.5).
fpVector2 CentreAtTile(const Entity& entity, iVector2 tile)
{
    return entity.TileToWorld(tile) + entity.Body.BoxOrigin + entity.Body.BoxSize * 0.5f;
}

// Left without the square root, since squares rank distances in the same order; callers that
// compare with a range take the root themselves.
float DistanceSquared(fpVector2 a, fpVector2 b)
{
    const fpVector2 d = b - a;
    return d.x * d.x + d.y * d.y;
}

// Reused by every gathering; see the struct's note on re-entry.
std::vector<GameObject*>& GatherScratch()
{
    static std::vector<GameObject*> list;
    return list;
}

std::vector<int32_t>& IdScratch()
{
    static std::vector<int32_t> ids;
    return ids;
}

} // namespace

bool IsHostileTo(const Actor& actor, const GameObject& other)
{
    // An object without a faction is neutral: it is hostile to nobody, even when the actor's own
    // faction differs.
    if (other.RemovalState != 0 || other.HitPoints <= 0 || other.Faction.empty() ||
        other.Faction == actor.Faction)
        return false;
    // IsActor has to be asked first, because the cast is valid only for actors. Other objects have
    // no Active state to pass and count as hostile here.
    return !other.IsActor() || static_cast<const Actor&>(other).Active;
}

AIActorContext AIActorContext::ForActor(Simulator& owner, World& world, Actor& actor)
{
    AIActorContext context;
    context.Owner = &owner;
    context.TheWorld = &world;
    context.TheActor = &actor;
    context.Position = actor.Body.GetPosition();
    // The box is in world space: the body's position shifted by its box origin. A body at (5, 2)
    // with origin (-1, 0) and size (2, 3) covers x 4 to 6 and y 2 to 5.
    context.Box =
        fpRect(context.Position.x + actor.Body.BoxOrigin.x, context.Position.y + actor.Body.BoxOrigin.y,
               actor.Body.BoxSize.x, actor.Body.BoxSize.y);
    context.Tile = actor.GetTilePosition();
    context.Moved = actor.Moved;
    context.ShotsFired = actor.ShotsFired;
    context.ActionsLeft = actor.ActionsLeft;
    context.MovementLeft = actor.WalkDistanceLeft;
    return context;
}

fpVector2 AIActorContext::GetPivot() const
{
    return TheActor->AimCurve.GetPivot(Position);
}

AIActorContext AIActorContext::MovedTo(iVector2 tile) const
{
    // Everything but the place carries over, including Targets, ShotsFired, ActionsLeft and
    // MovementLeft; the walk to the tile is not deducted.
    AIActorContext moved = *this;
    // Set from this comparison alone, so a trial at the context's own tile reads as not moved,
    // whatever the source context held.
    moved.Moved = tile != Tile;
    moved.Tile = tile;
    // The tile's world point, not the body's exact position, so even a trial at the same tile may
    // shift Position slightly.
    moved.Position = TheActor->TileToWorld(tile);
    const PhysicsBody& body = TheActor->Body;
    moved.Box = fpRect(moved.Position.x + body.BoxOrigin.x, moved.Position.y + body.BoxOrigin.y,
                       body.BoxSize.x, body.BoxSize.y);
    return moved;
}

const AIDefinition& AIActorContext::Profile() const
{
    return AIDefinition::ForActor(*TheActor);
}

GameObject* AIActorContext::GetTauntTarget() const
{
    const ActorModifier* taunt =
        Owner->GetActorSimulator().GetModifierSimulator().FindModifier(*TheActor, "taunt");
    if (!taunt)
        return nullptr;
    // Null when the source of the taunt is no longer registered; GatherTargets then falls back to
    // the known targets as if there were no taunt.
    return TheWorld->Registry.FindGameObject(taunt->Source);
}

void AIActorContext::GatherTargets(std::vector<GameObject*>& out) const
{
    // The taunter goes in without a hostility test, as do the known targets below, so callers have
    // to filter. The list is only appended to, never cleared here.
    if (GameObject* taunter = GetTauntTarget()) {
        out.push_back(taunter);
        return;
    }
    std::vector<int32_t>& ids = IdScratch();
    const std::unordered_set<int32_t>& set = Targets ? *Targets : TheActor->IntegerSet;
    ids.assign(set.begin(), set.end());
    // An unordered set promises no order, while the random pick and ties for the nearest enemy
    // both depend on the order of the list.
    std::sort(ids.begin(), ids.end());
    // Ids the registry cannot find are dropped, so the result may be shorter than the set.
    for (const int32_t id : ids)
        if (GameObject* object = TheWorld->Registry.FindGameObject(uint32_t(id)))
            out.push_back(object);
}

bool AIActorContext::IsAttackableTarget(const GameObject& target) const
{
    if (!TheActor || &target == TheActor || !IsHostileTo(*TheActor, target))
        return false;
    // While a taunter is found, every other hostile object is refused.
    const GameObject* taunter = GetTauntTarget();
    return !taunter || taunter == &target;
}

GameObject* AIActorContext::PickRandomEnemy() const
{
    std::vector<GameObject*>& gathered = GatherScratch();
    gathered.clear();
    GatherTargets(gathered);
    // Filtering before the draw gives each enemy the same chance and keeps the index within the
    // list.
    gathered.erase(std::remove_if(gathered.begin(), gathered.end(),
                                  [&](const GameObject* g) { return !IsHostileTo(*TheActor, *g); }),
                   gathered.end());
    // Leaves before the draw, so a search without enemies does not advance the global generator.
    if (gathered.empty())
        return nullptr;
    return gathered[size_t(Random::GetGlobal().NextInt(int(gathered.size())))];
}

GameObject* AIActorContext::FindNearestEnemy() const
{
    std::vector<GameObject*>& gathered = GatherScratch();
    gathered.clear();
    GatherTargets(gathered);
    GameObject* nearest = nullptr;
    float best = 0.0f;
    for (GameObject* target : gathered) {
        if (!IsHostileTo(*TheActor, *target))
            continue;
        const float d = DistanceSquared(GetPivot(), target->Body.GetBoxCentre());
        // The strict comparison keeps the earlier of two equally near enemies, which is the one
        // with the lower id.
        if (!nearest || d < best) {
            nearest = target;
            best = d;
        }
    }
    return nearest;
}

bool AIActorContext::FindNearestEnemyWithin(float range, GameObject*& target, float& distance) const
{
    std::vector<GameObject*>& gathered = GatherScratch();
    gathered.clear();
    GatherTargets(gathered);
    // The small margin lets in a target exactly at the range. The limit then shrinks to each
    // accepted distance: with range 5 and enemies at 5, 3 and 4 in that order, the first two are
    // taken in turn and the third fails, leaving 3.
    float limit = range + 0.00001f;
    bool found = false;
    for (GameObject* candidate : gathered) {
        if (candidate == TheActor)
            continue;
        const float d = std::sqrt(DistanceSquared(GetPivot(), candidate->Body.GetBoxCentre()));
        if (d < limit && IsHostileTo(*TheActor, *candidate)) {
            target = candidate;
            distance = d;
            limit = d;
            found = true;
        }
    }
    // On false, target and distance keep what the caller put in them; the two wrappers below rely
    // on that.
    return found;
}

GameObject* AIActorContext::NearestEnemyWithin(float range) const
{
    GameObject* target = nullptr;
    float distance = 0.0f;
    FindNearestEnemyWithin(range, target, distance);
    return target;
}

float AIActorContext::NearestEnemyDistanceWithin(float range) const
{
    GameObject* target = nullptr;
    float distance = 0.0f;
    FindNearestEnemyWithin(range, target, distance);
    // 0 stands for no enemy in range, and is also the distance of one centred on the pivot.
    return target ? distance : 0.0f;
}

bool AIActorContext::HasAttackableTargetNear(fpVector2 half) const
{
    const fpVector2 pivot = GetPivot();
    // Half-sizes (3, 1) around a pivot at (10, 5) span x 7 to 13 and y 4 to 6.
    const fpRect rect(pivot.x - half.x, pivot.y - half.y, 2.0f * half.x, 2.0f * half.y);
    std::vector<Entity*> found;
    Owner->GetPhysicsSimulator().QueryEntitiesInRect(rect, kTargetCategoryMask, found);
    for (const Entity* entity : found) {
        if (!entity->IsActor() || !IsAttackableTarget(static_cast<const GameObject&>(*entity)))
            continue;
        const fpVector2 corner = entity->Body.GetPosition() + entity->Body.BoxOrigin;
        const fpVector2 size = entity->Body.BoxSize;
        // Strict comparisons, so a box that only touches the edge does not count: in that example,
        // one starting at x 13 is left out.
        if (corner.x < rect.x + rect.width && corner.x + size.x > rect.x && corner.y < rect.y + rect.height &&
            corner.y + size.y > rect.y)
            return true;
    }
    return false;
}

GameObject* AIActorContext::FindCoverToDestroy() const
{
    const ActorSimulator& actors = Owner->GetActorSimulator();
    std::vector<uint32_t> adjacent;
    // Collected around the context tile, so a trial place finds the objects beside that place.
    actors.CollectAdjacentTargets(*TheActor, Tile, false, adjacent);
    if (adjacent.empty())
        return nullptr;
    std::vector<GameObject*>& gathered = GatherScratch();
    gathered.clear();
    GatherTargets(gathered);
    std::vector<uint32_t> near;
    for (const GameObject* target : gathered) {
        if (target == TheActor || !target->IsActor() || !IsAttackableTarget(*target))
            continue;
        near.clear();
        const fpVector2 corner = target->Body.GetPosition() + target->Body.BoxOrigin;
        actors.CollectEntitiesNearBox(corner.x, corner.y, target->Body.BoxSize.x, target->Body.BoxSize.y,
                                      near);
        // The answer has to be in both lists, beside the actor and by the enemy's box. With
        // adjacent ids 7 and 9 and near ids 4 and 9 it is 9. The first match ends the search, so
        // enemies earlier in the gathered order have priority.
        for (const uint32_t id : near)
            if (std::find(adjacent.begin(), adjacent.end(), id) != adjacent.end())
                return TheWorld->Registry.FindGameObject(id);
    }
    return nullptr;
}

void AIActorContext::GatherTargetsInRadius(std::vector<Entity*>& out, float r) const
{
    const fpVector2 pivot = GetPivot();
    // The corners reach farther than r: with r 10, an entity about 14 away on the diagonal is
    // still inside.
    Owner->GetPhysicsSimulator().QueryEntitiesInRect(fpRect(pivot.x - r, pivot.y - r, 2.0f * r, 2.0f * r),
                                                     kTargetCategoryMask, out);
}

int32_t AIActorContext::CheckLineOfFire(const Entity& shooter, iVector2 shooterTile, const Entity& target,
                                        iVector2 targetTile, float range) const
{
    const fpVector2 from = CentreAtTile(shooter, shooterTile);
    const fpVector2 to = CentreAtTile(target, targetTile);
    const float d = std::sqrt(DistanceSquared(from, to));
    // Tested first to spare the traces; a target exactly at the range passes. The answers rise
    // from out of range to clear, so callers can compare them as numbers.
    if (d > range)
        return kLineOutOfRange;
    // Both centres may coincide, and the zero direction avoids a division by zero.
    const fpVector2 direction = d > 0.0f ? (to - from) / d : fpVector2();
    bool blocked = false;
    TheWorld->Registry.TileMaps.ForEach([&](const TileMap& map) {
        TraceResult result;
        // Once one map blocks the line, the remaining maps are not traced.
        blocked = blocked || map.TraceSegment(from, direction, kLineOfFireTileMask, result, d);
    });
    TraceHit hit;
    if (blocked || TheWorld->Physics.TraceFirst(from, to, kLineOfFireBodyMask, hit))
        return kLineBlocked;
    if (!target.IsActor())
        return kLineClear;
    uint32_t rightId = 0;
    uint32_t leftId = 0;
    const int32_t cover = Owner->GetActorSimulator().GetMovementSimulator().QueryCover(targetTile, rightId,
                                                                                       leftId, kCoverHeight);
    const int32_t dx = targetTile.x - shooterTile.x;
    // Cover helps only on the side the shooter stands. With the target at x 5 and the shooter at x
    // 9, dx is -4 and only cover on the +x side counts. In the same column dx is 0 and neither
    // side does.
    if (((cover & kCoverPlusX) != 0 && dx < 0) || ((cover & kCoverMinusX) != 0 && dx > 0))
        return kLineCovered;
    return kLineClear;
}

int32_t AIActorContext::BestLineOfFire(float range) const
{
    std::vector<GameObject*>& gathered = GatherScratch();
    gathered.clear();
    GatherTargets(gathered);
    int32_t best = kLineOutOfRange;
    for (const GameObject* q : gathered) {
        // Hostility is asked from the other actor's side, since here it is the shooter and this
        // actor the target.
        if (q == TheActor || !q->IsActor() || !IsHostileTo(static_cast<const Actor&>(*q), *TheActor))
            continue;
        best = std::max(best, CheckLineOfFire(*q, q->GetTilePosition(), *TheActor, Tile, range));
    }
    return best;
}

int32_t AIActorContext::EvaluateCover() const
{
    uint32_t rightId = 0;
    uint32_t leftId = 0;
    const int32_t cover =
        Owner->GetActorSimulator().GetMovementSimulator().QueryCover(Tile, rightId, leftId, kCoverHeight);
    if (cover == 0)
        return kNoCover;
    // Cover on both sides is good wherever the enemies are, so nothing needs gathering.
    if ((cover & (kCoverPlusX | kCoverMinusX)) == (kCoverPlusX | kCoverMinusX))
        return kGoodCover;
    std::vector<GameObject*>& gathered = GatherScratch();
    gathered.clear();
    GatherTargets(gathered);
    // Each target strikes out the side facing away from it. With the tile at x 5 and targets only
    // at x 9, just the +x side remains, so cover there is good and cover on the -x side alone is
    // flankable. Targets on both sides leave nothing, while none at all, or only some in the same
    // column, leave both.
    int32_t sides = kCoverPlusX | kCoverMinusX;
    for (const GameObject* target : gathered) {
        const int32_t x = target->GetTilePosition().x;
        if (x > Tile.x)
            sides &= ~kCoverMinusX;
        else if (x < Tile.x)
            sides &= ~kCoverPlusX;
    }
    return (cover & sides) != 0 ? kGoodCover : kFlankableCover;
}

bool IsTileUsableForAI(Simulator& owner, World& world, iVector2 tile)
{
    constexpr int32_t kDoorOrEnemyBlock = 0x13;
    const GraphNode* node = owner.GetTileMapSimulator().GetNode(tile);
    if (!node)
        return false;
    // The flags rule a tile out only when IsTileClear answers true; otherwise the tile stays
    // usable whatever they say.
    return (node->blockingFlags & kDoorOrEnemyBlock) == 0 || !world.IsTileClear(tile, false);
}

} // namespace vek
