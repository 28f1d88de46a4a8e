#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

// The special role of a game object ("SpecialType").
enum SpecialTypeEnum : int32_t
{
    kSpecialTypeNone = 0,
    kSpecialTypeCover = 1,
    kSpecialTypeCoverSingle = 2,
    kSpecialTypeCoverPopup = 3,
    kSpecialTypeDoor = 4,
    kSpecialTypeLoot = 5,
    kSpecialTypeShop = 6,
    kSpecialTypeSpawnPoint = 7,
    kSpecialTypeShieldGenerator = 8,
    kSpecialTypeZone = 9,
    kSpecialTypeTurret = 10,
};

// "Cover", "CoverSingle", "CoverPopup", "Door", "Loot", "Shop", "SpawnPoint", "ShieldGenerator", "Zone",
// "Turret"; exact and case-sensitive, any other text 0.
int32_t ParseSpecialType(std::string_view text);

} // namespace vek
