#include "game/actions/ai/AIActorContext.h"

#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileTrace.h"

#include <cmath>

namespace vek {
namespace {

// The tile bit that stops a line of fire, and the body category that does.
constexpr uint32_t kLineOfFireTileMask = 0x2000000;
constexpr uint32_t kLineOfFireBodyMask = 4;
constexpr uint32_t kTargetCategoryMask = 1;
constexpr int32_t kCoverHeight = 2;

fpVector2 CentreAtTile(const Entity& entity, iVector2 tile)
{
    return entity.TileToWorld(tile) + entity.Body.BoxOrigin + entity.Body.BoxSize * 0.5f;
}

} // namespace

AIActorContext AIActorContext::ForActor(Simulator& owner, World& world, Actor& actor)
{
    AIActorContext context;
    context.Owner = &owner;
    context.TheWorld = &world;
    context.TheActor = &actor;
    context.Position = actor.Body.GetPosition();
    context.Tile = actor.GetTilePosition();
    context.Moved = actor.Moved;
    context.ShotsFired = actor.ShotsFired;
    context.ActionsLeft = actor.ActionsLeft;
    context.MovementLeft = actor.WalkDistanceLeft;
    return context;
}

bool AIActorContext::IsAttackableTarget(const Actor& target) const
{
    return TheActor && &target != TheActor && target.RemovalState == 0 && target.HitPoints > 0 &&
           !target.Faction.empty() && target.Faction != TheActor->Faction;
}

void AIActorContext::GatherTargetsInRadius(std::vector<Entity*>& out, float r) const
{
    const fpVector2 pivot = GetPivot();
    Owner->GetPhysicsSimulator().QueryEntitiesInRect(fpRect(pivot.x - r, pivot.y - r, 2.0f * r, 2.0f * r),
                                                     kTargetCategoryMask, out);
}

int32_t AIActorContext::CheckLineOfFire(const Entity& shooter, iVector2 shooterTile, const Entity& target,
                                        iVector2 targetTile, float range) const
{
    const fpVector2 from = CentreAtTile(shooter, shooterTile);
    const fpVector2 to = CentreAtTile(target, targetTile);
    const fpVector2 apart = to - from;
    const float d = std::sqrt(apart.x * apart.x + apart.y * apart.y);
    if (d > range)
        return kLineOutOfRange;
    const fpVector2 direction = d > 0.0f ? apart / d : fpVector2();
    bool blocked = false;
    TheWorld->Registry.TileMaps.ForEach([&](const TileMap& map) {
        TraceResult result;
        blocked = blocked || map.TraceSegment(from, direction, kLineOfFireTileMask, result, d);
    });
    TraceHit hit;
    if (blocked || TheWorld->Physics.TraceFirst(from, to, kLineOfFireBodyMask, hit))
        return kLineBlocked;
    if (!target.IsActor())
        return kLineClear;
    const int32_t cover =
        Owner->GetActorSimulator().GetMovementSimulator().QueryCover(targetTile, kCoverHeight);
    const int32_t dx = targetTile.x - shooterTile.x;
    if (((cover & kCoverPlusX) != 0 && dx < 0) || ((cover & kCoverMinusX) != 0 && dx > 0))
        return kLineCovered;
    return kLineClear;
}

} // namespace vek
