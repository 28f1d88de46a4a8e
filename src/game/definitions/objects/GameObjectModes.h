#pragma once

#include <cstdint>
#include <string_view>

// The word settings of game objects. Each parser compares the whole text exactly and case-sensitively and
// gives 0 for a word it does not know; callers pass a child element's text only when the element exists.
namespace vek {

// "DeathBulletTime": whether a death slows time down.
enum BulletTimeModeEnum : int32_t
{
    kBulletTimeDisable = 0,
    kBulletTimeChance = 1,
    kBulletTimePrefer = 2,
    kBulletTimeForce = 3,
};

// "DirectTowardEntrance": which way an object turns relative to the room's entrance.
enum FacingModeEnum : int32_t
{
    kFacingOff = 0,
    kFacingFront = 1,
    kFacingBack = 2,
};

// "DirectionMode": how an object shows its direction.
enum DirectionModeEnum : int32_t
{
    kDirectionRotate = 0,
    kDirectionFlipX = 1,
};

// "" or "disable", "chance", "prefer", "force".
int32_t ParseBulletTimeMode(std::string_view text);
// "" or "off", "front_facing", "back_facing".
int32_t ParseFacingMode(std::string_view text);
// "rotate", "flip_x".
int32_t ParseDirectionMode(std::string_view text);

} // namespace vek
