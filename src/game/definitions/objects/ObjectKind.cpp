/*
 * Turns a list of kind words into one bit mask, using a fixed table of words and bits.
 */
#include "game/definitions/objects/ObjectKind.h"

#include "game/definitions/fields/WordTable.h"

namespace vek {

namespace {

// "cover" stands for two bits, 64 | 128 = 192, so it gives the same mask as
// "cover_soft;cover_hard".
constexpr WordValue<uint32_t> kObjectKindWords[] = {
    {"none", kObjectKindNone},
    {"actor", kObjectKindActor},
    {"hanging", kObjectKindHanging},
    {"door", kObjectKindDoor},
    {"ladder", kObjectKindLadder},
    {"interaction", kObjectKindInteraction},
    {"background_object", kObjectKindBackgroundObject},
    {"cover_soft", kObjectKindCoverSoft},
    {"cover_hard", kObjectKindCoverHard},
    {"cover", kObjectKindCover},
    {"debris", kObjectKindDebris},
    {"interior", kObjectKindInterior},
    {"interactable", kObjectKindInteractable},
    {"flammable", kObjectKindFlammable},
    {"hat", kObjectKindHat},
    {"shield", kObjectKindShield},
};

} // namespace

uint32_t ParseObjectKindMask(const char* text, size_t length)
{
    // For example, "actor;door" gives 1 | 4 = 5.
    return ParseFlagList(const_string_range(text, length), kObjectKindWords);
}

} // namespace vek
