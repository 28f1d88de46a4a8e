/*
 * Turns the "Function" word of an interactable into its number by looking it up in a fixed table.
 */
#include "game/definitions/objects/ObjectFunction.h"

#include "game/definitions/fields/WordTable.h"

namespace vek {

namespace {

// The empty text has its own row beside "none", so both give 0 by a match and not through the
// fallback.
constexpr WordValue<int32_t> kObjectFunctionWords[] = {
    {"", kObjectFunctionNone},           {"none", kObjectFunctionNone},
    {"generic", kObjectFunctionGeneric}, {"button", kObjectFunctionButton},
    {"cover", kObjectFunctionCover},     {"door", kObjectFunctionDoor},
    {"turret", kObjectFunctionTurret},   {"console_map", kObjectFunctionConsoleMap},
    {"loot", kObjectFunctionLoot},       {"loot_hat", kObjectFunctionLootHat},
    {"shop", kObjectFunctionShop},
};

} // namespace

int32_t ParseObjectFunction(std::string_view text)
{
    return LookUpWord<int32_t>(kObjectFunctionWords, text, kObjectFunctionNone);
}

} // namespace vek
