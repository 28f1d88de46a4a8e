/*
 * Answers questions about the enemies around a context position by walking the world's actor
 * registry and keeping those IsAttackableTarget accepts. Distances are measured from Position and
 * lines of fire run to Tile, so after MovedTo the same queries speak for the trial tile. Nothing
 * is cached: each query walks the registry anew.
 */
#include "engine/foundation/math/Random.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {
namespace {

float DistanceBetween(fpVector2 a, fpVector2 b)
{
    const fpVector2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

iVector2 TileOf(const Actor& actor)
{
    return actor.Node ? actor.Node->worldTile : actor.GetTilePosition();
}

} // namespace

const Actor* AIActorContext::NearestEnemyWithin(float distance) const
{
    const Actor* nearest = nullptr;
    float best = distance;
    TheWorld->Registry.Actors.ForEach([&](const Actor& actor) {
        const float away = DistanceBetween(actor.Body.GetPosition(), Position);
        // The range itself still counts, and of two enemies equally far away the one visited later
        // wins.
        if (IsAttackableTarget(actor) && away <= best) {
            best = away;
            nearest = &actor;
        }
    });
    return nearest;
}

float AIActorContext::NearestEnemyDistanceWithin(float distance) const
{
    const Actor* nearest = NearestEnemyWithin(distance);
    // 0 also stands for nobody in range, so it does not by itself prove that an enemy is near.
    return nearest ? DistanceBetween(nearest->Body.GetPosition(), Position) : 0.0f;
}

const Actor* AIActorContext::PickRandomEnemy() const
{
    std::vector<const Actor*> enemies;
    TheWorld->Registry.Actors.ForEach([&](const Actor& actor) {
        if (IsAttackableTarget(actor))
            enemies.push_back(&actor);
    });
    // Leaves before the draw, so an empty field does not advance the global generator.
    if (enemies.empty())
        return nullptr;
    return enemies[size_t(Random::GetGlobal().NextInt(int(enemies.size())))];
}

void AIActorContext::MovedTo(iVector2 tile)
{
    Tile = tile;
    Position = TheActor->TileToWorld(tile);
    // The shift is measured from the body, so Box must still stand at the actor's real place here.
    Box.x += Position.x - TheActor->Body.GetPosition().x;
    Box.y += Position.y - TheActor->Body.GetPosition().y;
    Moved = true;
}

int32_t AIActorContext::BestLineOfFire(float range) const
{
    // The line values rise with exposure, so the maximum is the worst threat: one blocked (1) and
    // one covered (2) shooter give 2.
    int32_t best = kLineOutOfRange;
    TheWorld->Registry.Actors.ForEach([&](const Actor& actor) {
        if (IsAttackableTarget(actor))
            best = std::max(best, CheckLineOfFire(actor, TileOf(actor), *TheActor, Tile, range));
    });
    return best;
}

bool AIActorContext::HasAttackableTargetNear(fpVector2 halfSize) const
{
    bool found = false;
    TheWorld->Registry.Actors.ForEach([&](const Actor& actor) {
        const fpVector2 d = actor.Body.GetPosition() - Position;
        if (!found && IsAttackableTarget(actor) && std::fabs(d.x) <= halfSize.x &&
            std::fabs(d.y) <= halfSize.y)
            found = true;
    });
    return found;
}

} // namespace vek
