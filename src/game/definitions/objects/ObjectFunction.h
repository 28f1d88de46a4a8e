#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

// What an interactable object does ("Function" of a game object's "Interactable").
enum ObjectFunctionType : int32_t
{
    kObjectFunctionNone = 0,
    kObjectFunctionGeneric = 1,
    kObjectFunctionButton = 2,
    kObjectFunctionCover = 3,
    kObjectFunctionDoor = 4,
    kObjectFunctionTurret = 5,
    kObjectFunctionConsoleMap = 6,
    kObjectFunctionLoot = 7,
    kObjectFunctionLootHat = 8,
    kObjectFunctionShop = 9,
};

// "" or "none", "generic", "button", "cover", "door", "turret", "console_map", "loot", "loot_hat", "shop";
// exact and case-sensitive, any other text 0.
int32_t ParseObjectFunction(std::string_view text);

} // namespace vek
