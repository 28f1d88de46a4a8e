#pragma once

#include "engine/foundation/color/Color4.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

enum RarityType : int32_t
{
    kRarityCommon = 0,
    kRarityDefault = 1,
    kRarityRare = 2,
    kRarityMoney = 3,
};

// The tier and kind of an item (the "Rarity" child of every item definition).
struct Rarity
{
    int32_t Tier; // -1 when not given
    int32_t Type; // RarityType

    Rarity() : Tier(-1), Type(kRarityCommon) {}

    // Reads the "Rarity" element onto the record: the "Tier" and "Type" attributes each keep their value
    // when absent, and an absent element changes nothing. An unknown type name throws CheckReleaseError.
    void Parse(const pugi::xml_node& element);
};

// "common" (also ""), "default", "rare", "money"; any other text throws CheckReleaseError.
int32_t ParseRarityType(std::string_view name);
// "" for a value outside the table.
std::string RarityTypeName(int32_t type);
// The display colour of a type; common and unknown types show the caller's own colour.
Color4 RarityColor(int32_t type, const Color4& fallback);

} // namespace vek
