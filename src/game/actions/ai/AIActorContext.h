#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

namespace vek {

class Actor;
class AIDefinition;
class Entity;
class GameObject;
class Projectile;
class Simulator;
class World;
struct AIOrder;
struct AIWeight;

// True when the other counts as an enemy in the actor's eyes: present, alive, awake if an actor, of a
// faction and not the actor's. Only the other's state is looked at, so it is not symmetric.
bool IsHostileTo(const Actor& actor, const GameObject& other);

// The value with which an availability or AI question is asked about an actor, at its real place or a
// trial one. The gathering, picks and distance queries share process-wide scratch lists, so a caller must
// not hold one query's gathered list while asking another.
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
    // How well the tile shelters (EvaluateCover).
    enum CoverEnum : int32_t
    {
        kNoCover = 0,
        kFlankableCover = 1,
        kGoodCover = 2,
    };
    // The cover flags of a tile: cover on its +x side, on its -x side.
    static constexpr int32_t kCoverPlusX = 1;
    static constexpr int32_t kCoverMinusX = 2;
    // What a search that found nothing answers.
    static constexpr int32_t kNoDistance = std::numeric_limits<int32_t>::max();

    // The actor as it stands now.
    static AIActorContext ForActor(Simulator& owner, World& world, Actor& actor);
    // A copy standing at the trial tile.
    AIActorContext MovedTo(iVector2 tile) const;

    const AIDefinition& Profile() const;

    // Targets. The known-target set is walked in ascending id order, so one seed plays one battle.
    GameObject* GetTauntTarget() const;
    void GatherTargets(std::vector<GameObject*>& out) const;
    bool IsAttackableTarget(const GameObject& target) const;
    GameObject* PickRandomEnemy() const;
    GameObject* FindNearestEnemy() const;
    bool FindNearestEnemyWithin(float range, GameObject*& target, float& distance) const;
    GameObject* NearestEnemyWithin(float range) const;
    float NearestEnemyDistanceWithin(float range) const;
    // An attackable actor's box overlaps the rectangle of that half-size around the pivot.
    bool HasAttackableTargetNear(fpVector2 half) const;
    // A reachable object next to the tile that touches an attackable target, to be broken open.
    GameObject* FindCoverToDestroy() const;

    // Where the actor's gun pivots at the context position, by its aim curve: shots leave from there.
    fpVector2 GetPivot() const;
    // Appends the entities of the player and enemy categories in the square of half-size r around the pivot.
    void GatherTargetsInRadius(std::vector<Entity*>& out, float r) const;
    // From the shooter's centre standing at its tile to the target's at its: out of range (farther than
    // range), blocked by a wall or a body, behind cover on the shooter's side, or clear (a target that is no
    // actor is never covered).
    int32_t CheckLineOfFire(const Entity& shooter, iVector2 shooterTile, const Entity& target,
                            iVector2 targetTile, float range) const;
    // How exposed the context position is: the best line any hostile gathered actor has on it.
    int32_t BestLineOfFire(float range) const;
    // A target and the angle of a shot that reaches it; a second pass looks through covers when the
    // profile allows it.
    bool FindFireSolution(uint32_t& target, float& angle, bool& coversIgnored, float range) const;
    int32_t EvaluateCover() const;

    // Distances in path steps.
    int32_t PathCostTo(iVector2 tile) const;
    int32_t MinPathCostToEnemy() const;
    int32_t AttackDistanceTo(iVector2 targetTile) const;
    int32_t MinAttackDistance() const;

    // The simulated shot meets the target after a number of bounces within the window, or its splash at the
    // end of its flight takes the target in.
    bool ShotHitsTarget(const Projectile& shot, uint32_t targetId, int32_t minBounce,
                        int32_t maxBounce) const;

    // Weight terms.
    void AddCoverWeights(AIOrder& order, const AIWeight* exposureWeight = nullptr) const;
    void AddOptimalDistanceWeights(AIOrder& order) const;
    void AddMeleeRangeWeight(AIOrder& order) const;
    void AddCamperPenalty(AIOrder& order) const;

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
    // Replaces the actor's known-target set when set.
    const std::unordered_set<int32_t>* Targets = nullptr;

private:
    bool BestFireSolution(uint32_t mask, float range, uint32_t& target, float& angle) const;
    bool FindFireSolutionAt(const Actor& target, uint32_t mask, float& angle) const;
};

// The usable-tile test of the planner: a graph node is there and, where the tile is clear, it is not
// blocked by a closed or locked door or an enemy.
bool IsTileUsableForAI(Simulator& owner, World& world, iVector2 tile);

} // namespace vek
