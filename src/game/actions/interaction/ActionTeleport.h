#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/actions/Action.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vek {

class Random;

struct TeleportCandidate
{
    iVector2 tile;
    int32_t score = 0;
};

// Moves a computer-controlled actor through a "teleport" sequence to a tile chosen by cover and lines of
// fire: near a random enemy, or ("TeleportMode" "max_distance") far from its enemies around itself.
class ActionTeleport : public Action
{
public:
    using Action::Action;

    // The search of each mode: the query's cost, blocking mask and jump height.
    struct SearchLimits
    {
        float cost;
        int32_t blockingMask;
        int32_t jumpHeight;
    };
    static constexpr SearchLimits kNearEnemyLimits{8.0f, 0xCF, 0};
    static constexpr SearchLimits kMaxDistanceLimits{40.0f, 0x8F, 20};

    bool CanPerform(const AIActorContext& context) override;
    void Begin(ActionContext&) override;
    void AutoConfirm(ActionContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;

    // Chooses the destination and queues the sequence; false when no tile was found.
    bool TeleportActor(ActionContext& context);
    std::optional<iVector2> FindDestinationNearEnemy(ActionContext& context) const;
    std::optional<iVector2> FindDestinationMaxDistance(ActionContext& context) const;

    // Sorts the candidates by score, highest first and stably, and draws one of those scoring at least
    // the best less `slack`. The list must not be empty.
    static iVector2 DrawAmongBest(std::vector<TeleportCandidate>& candidates, int32_t slack, Random& random);

    // No destination was found.
    bool Failed = false;
    // Its own sequence has been at the head of the queue.
    bool Seen = false;
};

} // namespace vek
