#pragma once

#include <cstdint>

namespace vek {

// What a walk-graph node is, as the classification of a ship's cells gives it; combinations occur.
namespace NodeKind {

constexpr int32_t kSolid = 0x02;
constexpr int32_t kFloor = 0x04;
constexpr int32_t kSlopeUp = 0x08;
constexpr int32_t kSlopeDown = 0x10;
constexpr int32_t kAir = 0x20;
constexpr int32_t kNoFlyAir = 0x40;

constexpr int32_t kStanding = kFloor | kSlopeUp | kSlopeDown;
constexpr int32_t kAnyAir = kAir | kNoFlyAir;
// A diagonal flight may not cut past a neighbour of these kinds.
constexpr int32_t kBlocksDiagonal = kSolid | kSlopeUp | kSlopeDown;

constexpr bool IsStanding(int32_t kind)
{
    return (kind & kStanding) != 0;
}
// Kind 0 lies outside the graph; a solid node takes part only as a neighbour.
constexpr bool IsOpen(int32_t kind)
{
    return kind != 0 && kind != kSolid;
}

} // namespace NodeKind

// A ladder cell with no side to step off; nothing reads it.
constexpr int32_t kNodeBlockNoStepOff = 0x100;

} // namespace vek
