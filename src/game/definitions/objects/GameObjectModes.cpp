/*
 * Maps the words of three object settings to enum numbers, each by a lookup in its own table that
 * falls back to 0.
 */
#include "game/definitions/objects/GameObjectModes.h"

#include "game/definitions/fields/WordTable.h"

namespace vek {

namespace {

constexpr WordValue<int32_t> kBulletTimeWords[] = {
    {"", kBulletTimeDisable},      {"disable", kBulletTimeDisable}, {"chance", kBulletTimeChance},
    {"prefer", kBulletTimePrefer}, {"force", kBulletTimeForce},
};

constexpr WordValue<int32_t> kFacingWords[] = {
    {"", kFacingOff},
    {"off", kFacingOff},
    {"front_facing", kFacingFront},
    {"back_facing", kFacingBack},
};

// The empty word has no entry, but the fallback 0 equals kDirectionRotate, so empty text gives the
// same result as "rotate".
constexpr WordValue<int32_t> kDirectionWords[] = {
    {"rotate", kDirectionRotate},
    {"flip_x", kDirectionFlipX},
};

} // namespace

int32_t ParseBulletTimeMode(std::string_view text)
{
    return LookUpWord<int32_t>(kBulletTimeWords, text, 0);
}

int32_t ParseFacingMode(std::string_view text)
{
    return LookUpWord<int32_t>(kFacingWords, text, 0);
}

int32_t ParseDirectionMode(std::string_view text)
{
    return LookUpWord<int32_t>(kDirectionWords, text, 0);
}

} // namespace vek
