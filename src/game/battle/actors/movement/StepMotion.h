#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/world/paths/Graph.h"

namespace vek {

// How long a step of the walk graph lasts and where along it an actor is. Drops and jumps back up follow
// a fall under 40 tiles per second squared, capped at 25 tiles per second.
namespace StepMotion {

constexpr float kGravity = 40.0f;      // tiles per second squared
constexpr float kFallSpeedCap = 25.0f; // tiles per second
// The time a jump back up spends rising above the ledge before it lands on it.
constexpr float kJumpLandingTime = 0.2236068f;

// Seconds for a step of that kind over (dx, dy) tiles (y down). A speed of 0 or less makes the step take
// no time instead of for ever.
float Duration(GraphEdgeKind kind, float dx, float dy, float walkSpeed, float climbSpeed);
// The place t seconds into a step of duration d from start to end, in pixels.
fpVector2 Position(GraphEdgeKind kind, fpVector2 start, fpVector2 end, float t, float d);

} // namespace StepMotion
} // namespace vek
