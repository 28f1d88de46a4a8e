#pragma once

#include <cstddef>
#include <cstdint>

namespace vek {

// What stops a unit's path ("PathBlock" of actors): bit flags.
enum PathBlockFlag : uint32_t
{
    kPathBlockNone = 0,
    kPathBlockDoorClosed = 1,
    kPathBlockDoorLocked = 2,
    kPathBlockFogOfWar = 8,
    kPathBlockEnemy = 16,
    kPathBlockLadder = 32,
    kPathBlockFall = 64,
    kPathBlockAir = 128,
};

// "none", "door_closed", "door_locked", "fow", "enemy", "ladder" (or "ladder_step"), "fall", "air"
// separated by ';' or '|'; unknown words add nothing.
uint32_t ParsePathBlockFlags(const char* text, size_t length);

} // namespace vek
