/*
 * Turns mode words into integer modes, with one small table per kind of mode and a shared linear
 * search. Matching is exact and case-sensitive, so "Force" does not match "force".
 */
#include "game/definitions/GameObjectModes.h"

#include <span>

namespace vek {

namespace {

struct ModeWord
{
    std::string_view word;
    int32_t mode;
};

constexpr ModeWord kBulletTimeWords[] = {
    {"", kBulletTimeDisable},      {"disable", kBulletTimeDisable}, {"chance", kBulletTimeChance},
    {"prefer", kBulletTimePrefer}, {"force", kBulletTimeForce},
};

constexpr ModeWord kFacingWords[] = {
    {"", kFacingOff},
    {"off", kFacingOff},
    {"front_facing", kFacingFront},
    {"back_facing", kFacingBack},
};

// Unlike the other two tables, this one has no row for "", so empty text falls through to
// FindMode's 0.
constexpr ModeWord kDirectionWords[] = {
    {"rotate", kDirectionRotate},
    {"flip_x", kDirectionFlipX},
};

int32_t FindMode(std::span<const ModeWord> words, std::string_view text)
{
    for (const ModeWord& entry : words) {
        if (entry.word == text)
            return entry.mode;
    }
    // Unknown text gives 0 whichever table was searched.
    return 0;
}

} // namespace

int32_t ParseBulletTimeMode(std::string_view text)
{
    return FindMode(kBulletTimeWords, text);
}

int32_t ParseFacingMode(std::string_view text)
{
    return FindMode(kFacingWords, text);
}

int32_t ParseDirectionMode(std::string_view text)
{
    return FindMode(kDirectionWords, text);
}

} // namespace vek
