#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vek {

class Actor;
class Entity;
class Simulator;
class World;
struct AIOrder;

// The value with which an availability or AI question is asked about an actor, at its real place or a
// trial one. The weighing questions are stand-ins until the enemy's planner exists: an actor of another
// non-empty faction is a target, and the distance, cover and melee terms add no weight.
struct AIActorContext
{
    // How a shooter sees a target (CheckLineOfFire).
    enum LineOfFireEnum : int32_t
    {
        kLineOutOfRange = 0,
        kLineBlocked = 1,
        kLineCovered = 2,
        kLineClear = 3,
    };
    // The cover flags of a tile: cover on its +x side, on its -x side.
    static constexpr int32_t kCoverPlusX = 1;
    static constexpr int32_t kCoverMinusX = 2;

    // The actor as it stands now.
    static AIActorContext ForActor(Simulator& owner, World& world, Actor& actor);

    bool IsAttackableTarget(const Actor& target) const;
    void AddOptimalDistanceWeights(AIOrder&) const {}
    void AddCoverWeights(AIOrder&) const {}
    void AddMeleeRangeWeight(AIOrder&) const {}

    // Where the actor's gun pivots at the context position; the position itself until actors carry their
    // aim curves.
    fpVector2 GetPivot() const { return Position; }
    // Appends the entities of the player and enemy categories in the square of half-size r around the pivot.
    void GatherTargetsInRadius(std::vector<Entity*>& out, float r) const;
    // From the shooter's centre standing at its tile to the target's at its: out of range (farther than
    // range), blocked by a wall or a body, behind cover on the shooter's side, or clear (a target that is no
    // actor is never covered).
    int32_t CheckLineOfFire(const Entity& shooter, iVector2 shooterTile, const Entity& target,
                            iVector2 targetTile, float range) const;

    // Enemy questions for actions, answered over the world's actors by IsAttackableTarget and the
    // positions; stand-ins until the enemy's planner answers them.
    // The nearest attackable actor within the distance of the context position, or null.
    const Actor* NearestEnemyWithin(float distance) const;
    // That actor's distance; 0 when there is none.
    float NearestEnemyDistanceWithin(float distance) const;
    // One attackable actor drawn with the global generator, or null.
    const Actor* PickRandomEnemy() const;
    // The context as if the actor stood on the tile.
    void MovedTo(iVector2 tile);
    // The cover at the context tile, 0, 1 or 2; none until the ships' cover exists.
    int32_t EvaluateCover() const { return 0; }
    // The best CheckLineOfFire from an attackable actor to the context tile.
    int32_t BestLineOfFire(float range) const;
    // An attackable actor stands within the half-size around the context position.
    bool HasAttackableTargetNear(fpVector2 halfSize) const;

    Simulator* Owner = nullptr;
    World* TheWorld = nullptr;
    Actor* TheActor = nullptr;
    fpRect Box;
    fpVector2 Position;
    iVector2 Tile{0, 0};
    bool Moved = false;
    int32_t ShotsFired = 0;
    int32_t ActionsLeft = 0;
    float MovementLeft = 0.0f;
    // Empty: any target.
    const std::unordered_set<uint32_t>* Targets = nullptr;
};

} // namespace vek
