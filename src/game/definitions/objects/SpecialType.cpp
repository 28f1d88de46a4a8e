/*
 * Turns the "SpecialType" word of a game object into its number by looking it up in a fixed table.
 */
#include "game/definitions/objects/SpecialType.h"

#include "game/definitions/fields/WordTable.h"

namespace vek {
namespace {

// These words are capitalised and must match exactly: "Cover" gives 1, but "cover" falls back to
// 0.
constexpr WordValue<int32_t> kSpecialTypeWords[] = {
    {"Cover", kSpecialTypeCover},
    {"CoverSingle", kSpecialTypeCoverSingle},
    {"CoverPopup", kSpecialTypeCoverPopup},
    {"Door", kSpecialTypeDoor},
    {"Loot", kSpecialTypeLoot},
    {"Shop", kSpecialTypeShop},
    {"SpawnPoint", kSpecialTypeSpawnPoint},
    {"ShieldGenerator", kSpecialTypeShieldGenerator},
    {"Zone", kSpecialTypeZone},
    {"Turret", kSpecialTypeTurret},
};

} // namespace

int32_t ParseSpecialType(std::string_view text)
{
    return LookUpWord<int32_t>(kSpecialTypeWords, text, kSpecialTypeNone);
}

} // namespace vek
