/*
 * Turns the rarity element of an item into a tier and a type number, and maps type numbers to
 * names and display colours.
 */
#include "game/definitions/items/Rarity.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <array>

namespace vek {

namespace {

// Indexed by RarityType, so the order must follow the enum: "rare" at index 2 is kRarityRare.
constexpr std::array<std::string_view, 4> kRarityTypeNames = {"common", "default", "rare", "money"};

} // namespace

void Rarity::Parse(const pugi::xml_node& element)
{
    if (!element)
        return;
    Tier = ReadAttributeInt(element, "Tier", Tier);
    // The current type goes through its name and back, so an absent attribute leaves it alone: 2
    // becomes "rare", which parses to 2 again.
    Type = ParseRarityType(ReadAttributeString(element, "Type", RarityTypeName(Type)));
}

int32_t ParseRarityType(std::string_view name)
{
    if (name.empty())
        return kRarityCommon;
    for (size_t i = 0; i < kRarityTypeNames.size(); ++i) {
        if (kRarityTypeNames[i] == name)
            return static_cast<int32_t>(i);
    }
    throw CheckReleaseError("Invalid rarity type: " + std::string(name));
}

std::string RarityTypeName(int32_t type)
{
    if (type < 0 || type >= static_cast<int32_t>(kRarityTypeNames.size()))
        return "";
    return std::string(kRarityTypeNames[type]);
}

Color4 RarityColor(int32_t type, const Color4& fallback)
{
    switch (type) {
    case kRarityDefault:
        return {0.7f, 0.7f, 0.7f, 1.0f};
    case kRarityRare:
        return {1.0f, 0.44f, 0.78f, 1.0f};
    case kRarityMoney:
        return Color4White();
    default:
        return fallback;
    }
}

} // namespace vek
