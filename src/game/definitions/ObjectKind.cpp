/*
 * Builds a bit mask of object kinds from a text list. The parser cuts the text into words at ';'
 * or '|', looks each one up in a table and joins the bits with OR, so order and repeats do not
 * matter.
 */
#include "game/definitions/ObjectKind.h"

#include "engine/foundation/StringUtils.h"

#include <string_view>

namespace vek {

namespace {

struct ObjectKindWord
{
    std::string_view word;
    uint32_t bits;
};

constexpr ObjectKindWord kObjectKindWords[] = {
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

uint32_t ObjectKindBits(std::string_view word)
{
    for (const ObjectKindWord& entry : kObjectKindWords) {
        if (entry.word == word)
            return entry.bits;
    }
    // An unknown word adds nothing to the mask, which starts from this same value, and raises no
    // error.
    return kObjectKindNone;
}

} // namespace

uint32_t ParseObjectKindMask(const char* text, size_t length)
{
    uint32_t mask = kObjectKindNone;
    const_string_range rest(text, length);
    // The loop relies on NextToken shortening rest on each pass. Empty text skips it and yields
    // kObjectKindNone.
    while (!rest.empty())
        mask |= ObjectKindBits(NextToken(rest, ";|", " \t").view());
    return mask;
}

} // namespace vek
