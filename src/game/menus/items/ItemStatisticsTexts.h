#pragma once

#include <string>

namespace vek {

class ItemDefinition;
class ProjectileDefinition;
class UtilityDefinition;
class WeaponDefinition;
struct DamageInfo;

// Texts the info panels show for items, read from their definitions: localized already and with the text
// layout's colour and image markup, ready for a label's literal text.

// The localized name with its rarity tag and its bundle's icon; empty for an item without a name.
std::string FormatItemName(const ItemDefinition& item);
// What selling the item brings, from its loot cost and the game's sell factors, within 0..999999.
int GetItemSellValue(const ItemDefinition& item);
// "10" or "10-14".
std::string FormatDamageRange(const DamageInfo& damage);
// "-" without critical damage, else the amount with its sign ("+3", "-3").
std::string FormatCritAmount(const DamageInfo& damage);

struct DamageComparisonTexts
{
    std::string damage;
    std::string crit;
};
// The weapon's damage and critical texts, coloured better or worse than the compared weapon's, which
// follow in brackets; neutral alone without a compared weapon (or when it is the same one).
DamageComparisonTexts FormatDamageComparison(const WeaponDefinition& weapon,
                                             const WeaponDefinition* compared);

// The weapon's notable traits, joined by " - ".
std::string FormatWeaponProperties(const WeaponDefinition& weapon, const ProjectileDefinition& projectile);
// What the utility adds to its bearer, joined by " - ".
std::string FormatUtilityProperties(const UtilityDefinition& utility);

} // namespace vek
