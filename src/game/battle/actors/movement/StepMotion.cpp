/*
 * Gives the timing and path of one graph step as two matching halves: Duration turns a tile
 * distance into seconds, and Position expects that same value as d. The curves only meet the end
 * point when both use the same constants, so change them together.
 */
#include "game/battle/actors/movement/StepMotion.h"

#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <cmath>

namespace vek::StepMotion {
namespace {

// Below this many tiles a drop is still speeding up when it lands.
constexpr float kDropSpeedUpTiles = 7.5f;
// From the start, 20t² - 5t reaches 7.5 tiles and 25 tiles per second at 0.75 s, so both fall
// formulas join without a jump.
constexpr float kDropSpeedUpTime = 0.75f;

float Over(float distance, float speed)
{
    return speed > 0.0f ? distance / speed : 0.0f;
}

} // namespace

float Duration(GraphEdgeKind kind, float dx, float dy, float walkSpeed, float climbSpeed)
{
    switch (kind) {
    case GraphEdgeKind::Ladder:
        return Over(std::fabs(dy), climbSpeed);
    case GraphEdgeKind::Drop:
        // The drop opens with a hop of 5 tiles per second that peaks 0.3125 tiles up after 0.125
        // s. A dy of 7.5 gives 0.625 + 0.125 = 0.75, and a dy of 10 gives 0.85.
        if (dy < kDropSpeedUpTiles)
            return std::sqrt((dy + 0.3125f) * 2.0f / kGravity) + 0.125f;
        return (dy - kDropSpeedUpTiles) / kFallSpeedCap + kDropSpeedUpTime;
    case GraphEdgeKind::JumpUp:
        // dy is negative going up, and the arc peaks one tile above the ledge.
        return std::sqrt((1.0f - dy) * 2.0f / kGravity) + kJumpLandingTime;
    case GraphEdgeKind::Flying:
        return Over(std::sqrt(dx * dx + dy * dy), walkSpeed);
    case GraphEdgeKind::Walk:
    case GraphEdgeKind::Slope:
        break;
    }
    return Over(std::fabs(dx), walkSpeed);
}

fpVector2 Position(GraphEdgeKind kind, fpVector2 start, fpVector2 end, float t, float d)
{
    const float tileHeight = float(kTileHeight);
    if (kind == GraphEdgeKind::Drop) {
        if (t >= d)
            return end;
        // Sideways movement eases out within the first second at most: with d = 2 and t = 0.5, g
        // is -0.5 and 75% of the way is done.
        const float g = std::min(t / std::min(d, 1.0f), 1.0f) - 1.0f;
        const float x = start.x + (end.x - start.x) * (1.0f - g * g);
        const float fallen = t < kDropSpeedUpTime
                                 ? 20.0f * t * t - 5.0f * t
                                 : (t - kDropSpeedUpTime) * kFallSpeedCap + kDropSpeedUpTiles;
        return {x, start.y + fallen * tileHeight};
    }
    if (kind == GraphEdgeKind::JumpUp) {
        const float h = (start.y - end.y) / tileHeight;
        // This launch speed makes the height at t = d exactly h: for h = 1, 5.83 - 6.83 = -1 tile.
        const float v = kGravity * std::sqrt((h + 1.0f) * 2.0f / kGravity);
        const float x = d > 0.0f ? start.x + t / d * (end.x - start.x) : end.x;
        return {x, start.y + (20.0f * t * t - v * t) * tileHeight};
    }
    if (d <= 0.0f)
        return start;
    const float f = t / d;
    return {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f};
}

} // namespace vek::StepMotion
