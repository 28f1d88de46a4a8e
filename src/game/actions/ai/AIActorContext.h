#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <unordered_set>

namespace vek {

class Actor;
class Simulator;
class World;
struct AIOrder;

// The value with which an availability or AI question is asked about an actor, at its real place or a
// trial one. The weighing questions are stand-ins until the enemy's planner exists: an actor of another
// non-empty faction is a target, and the distance, cover and melee terms add no weight.
struct AIActorContext
{
    // The actor as it stands now.
    static AIActorContext ForActor(Simulator& owner, World& world, Actor& actor);

    bool IsAttackableTarget(const Actor& target) const;
    void AddOptimalDistanceWeights(AIOrder&) const {}
    void AddCoverWeights(AIOrder&) const {}
    void AddMeleeRangeWeight(AIOrder&) const {}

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
