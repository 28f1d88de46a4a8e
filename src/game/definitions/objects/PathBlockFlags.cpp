/*
 * Turns a list of path-blocking words into one bit mask, using a fixed table.
 */
#include "game/definitions/objects/PathBlockFlags.h"

#include "game/definitions/fields/WordTable.h"

namespace vek {
namespace {

// Both ladder words carry bit 32, so naming both changes nothing; "door_closed;fow" gives 1 | 8 =
// 9.
constexpr WordValue<uint32_t> kPathBlockWords[] = {
    {"none", kPathBlockNone},
    {"door_closed", kPathBlockDoorClosed},
    {"door_locked", kPathBlockDoorLocked},
    {"fow", kPathBlockFogOfWar},
    {"enemy", kPathBlockEnemy},
    {"ladder", kPathBlockLadder},
    {"ladder_step", kPathBlockLadder},
    {"fall", kPathBlockFall},
    {"air", kPathBlockAir},
};

} // namespace

uint32_t ParsePathBlockFlags(const char* text, size_t length)
{
    return ParseFlagList(const_string_range(text, length), kPathBlockWords);
}

} // namespace vek
