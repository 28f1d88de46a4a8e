/*
 * Turns item, weapon, projectile and utility definitions into display text. The property functions
 * walk the definition in a fixed order, append a localized entry to a PropertyList for each trait
 * that passes its threshold, and join the entries at the end, so the order of the checks is the
 * order on screen. The comparison functions put colour markup before numbers made by the same
 * range and critical formatters. Nothing is kept between calls: each result depends on the
 * definitions, the constants and the current localization.
 */
#include "game/menus/items/ItemStatisticsTexts.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/items/BundleDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/objects/ObjectKind.h"

#include <boost/algorithm/string/join.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vek {
namespace {

const char* const kNeutral = "{color 0.25, 0.097, 0, 1}";
const char* const kWorse = "{color 0.76, 0.15, 0.18, 1}";
const char* const kBetter = "{color 0.25, 0.48, 0, 1}";

std::string Signed(int value)
{
    // Negative numbers bring their own minus from to_string, and 0 stays without a sign.
    return (value > 0 ? "+" : "") + std::to_string(value);
}

// Two decimals at most, trailing zeros dropped, so a float product such as 0.15 x 100 reads "+15".
std::string SignedPercentage(float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    std::string result = text;
    // The decimal point stops the erasing, so zeros of the whole part survive: "100.00" becomes
    // "100." and then, without the point, "100"; "12.50" becomes "12.5".
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.')
        result.pop_back();
    // A tiny negative value such as -0.001 prints as "-0.00" and is cut down to "-0".
    if (result == "-0")
        result = "0";
    // The text is tested as well as the value, so 0.001, which rounds to "0", gets no plus.
    return (value > 0.0f && result != "0" ? "+" : "") + result;
}

const char* CompareColour(float mine, float theirs)
{
    // Values closer than 0.001 count as equal, so float noise does not colour a text better or
    // worse.
    if (std::fabs(mine - theirs) < 0.001f)
        return kNeutral;
    return mine < theirs ? kWorse : kBetter;
}

float Mean(const DamageInfo& damage)
{
    // The middle of the range: amount 10 with amountExtra 4 spans 10 to 14 and gives 12.
    return static_cast<float>(damage.amount) + 0.5f * static_cast<float>(damage.amountExtra);
}

// Collects the localized entries of a property list.
class PropertyList
{
public:
    void Add(const char* key) { m_entries.push_back(LocalizationHandler::LineOrKey(key)); }
    // The localized line for the key is a format, and the argument fills its placeholder.
    template <typename T> void Add(const char* key, const T& argument)
    {
        m_entries.push_back((LocalizedFormat::FromKey(const_string_ref(key)) % argument).Str());
    }
    // The "cripple" and "stun" modifiers a hit applies, each with its chance in percent.
    void AddOnHit(const DamageInfo& damage, const char* crippleKey, const char* stunKey)
    {
        for (const DamageOnHit& hit : damage.onHit) {
            // The chance is stored as a fraction: 0.25 is shown as 25. Modifiers other than the
            // two below add no entry.
            const float percent = hit.applyModifierChance * 100.0f;
            if (hit.applyModifier == "cripple")
                Add(crippleKey, percent);
            else if (hit.applyModifier == "stun")
                Add(stunKey, percent);
        }
    }
    std::string Joined() const { return boost::algorithm::join(m_entries, " - "); }

private:
    std::vector<std::string> m_entries;
};

// Adds at most one piercing entry. Stopping at cover rules out the cover texts; bouncing off cover
// does too, as the projectile then does not go through it.
void AddPiercing(PropertyList& list, const ProjectileDefinition& projectile)
{
    const bool stopsAtCover = (projectile.ObjectStopMask & kObjectKindCover) != 0;
    const bool passesActors = (projectile.ObjectStopMask & kObjectKindActor) == 0;
    const bool bouncesOffCover = (projectile.ObjectBounceMask & kObjectKindCover) != 0;
    if (stopsAtCover) {
        if (passesActors)
            list.Add("weapon_property_pierce_characters");
    } else if (!bouncesOffCover && passesActors) {
        list.Add("weapon_property_pierce_character_cover");
    } else {
        // Passing both was handled above, so at most one of these two conditions holds here.
        if (passesActors)
            list.Add("weapon_property_pierce_characters");
        if (!bouncesOffCover)
            list.Add("weapon_property_pierce_cover");
    }
}

// Returns null when the changes have no damage of this kind. The pointer leads into the map of the
// changes, so it must not outlive them.
const DamageInfo* FindDamage(const ActorChanges& changes, const char* kind)
{
    const auto found = changes.damage.find(const_string_ref(kind));
    return found == changes.damage.end() ? nullptr : &found->second;
}

} // namespace

std::string FormatItemName(const ItemDefinition& item)
{
    if (item.GetLocalizedNameId().empty())
        return {};
    std::string name = LocalizationHandler::LineOrKey(item.GetLocalizedNameId());
    // Rarities other than these two add no tag.
    if (item.GetRarity().Type == kRarityRare)
        name += " (" + LocalizationHandler::LineOrKey("weapon_rare_tag") + ")";
    else if (item.GetRarity().Type == kRarityDefault)
        name += " (" + LocalizationHandler::LineOrKey("weapon_default_tag") + ")";
    if (!item.GetBundle().empty()) {
        const auto bundle = BundleDefinition::GetTable().Find(item.GetBundle());
        // An unknown bundle or one without an icon leaves the name without an image.
        if (bundle && !bundle->GetIcon().empty())
            name += "{image " + std::string(bundle->GetIcon().c_str()) + "}";
    }
    return name;
}

int GetItemSellValue(const ItemDefinition& item)
{
    const Constants& constants = Constants::GetDefault();
    const float factor =
        item.GetRarity().Type == kRarityRare ? constants.rareItemSellValue : constants.itemSellValue;
    // A float beyond int's range may not be converted, so clamp first.
    const float value = std::clamp(factor * static_cast<float>(item.GetLoot().cost), 0.0f, 999999.0f);
    // The cast drops the fraction: a factor of 0.5 on a cost of 25 gives 12.5 and so a value of
    // 12.
    return static_cast<int>(value);
}

std::string FormatDamageRange(const DamageInfo& damage)
{
    std::string text = std::to_string(damage.amount);
    if (damage.amountExtra != 0)
        text += "-" + std::to_string(damage.amount + damage.amountExtra);
    return text;
}

std::string FormatCritAmount(const DamageInfo& damage)
{
    return damage.critAmount == 0 ? "-" : Signed(damage.critAmount);
}

DamageComparisonTexts FormatDamageComparison(const WeaponDefinition& weapon, const WeaponDefinition* compared)
{
    const DamageInfo& mine = weapon.Damage;
    // The same weapon is recognized by its address, so two definitions with equal numbers are
    // still shown side by side.
    if (!compared || compared == &weapon)
        return {kNeutral + FormatDamageRange(mine), kNeutral + FormatCritAmount(mine)};
    const DamageInfo& theirs = compared->Damage;
    // Ranges are judged by their mean: 10-14 has 12 and beats a flat 11, which reads "10-14 (11)"
    // with the first part in the better colour. The neutral colour is set again before the
    // brackets so that they don't take on the verdict's colour.
    const char* damageColour = CompareColour(Mean(mine), Mean(theirs));
    const char* critColour =
        CompareColour(static_cast<float>(mine.critAmount), static_cast<float>(theirs.critAmount));
    return {damageColour + FormatDamageRange(mine) + kNeutral + " (" + FormatDamageRange(theirs) + ")",
            critColour + FormatCritAmount(mine) + kNeutral + " (" + FormatCritAmount(theirs) + ")"};
}

std::string FormatWeaponProperties(const WeaponDefinition& weapon, const ProjectileDefinition& projectile)
{
    PropertyList list;
    // Range texts apply only to projectiles with a Life of 0. Distances between 800 and 3000 are
    // left unmentioned.
    if (projectile.Life == 0.0f) {
        if (projectile.Distance <= 800.0f)
            list.Add("weapon_property_short_range");
        else if (projectile.Distance >= 3000.0f)
            list.Add("weapon_property_long_range");
    }
    if (weapon.ProjectileCount > 1 && weapon.Spread > 0.0f)
        list.Add("weapon_property_scatter_fire", static_cast<int>(weapon.ProjectileCount));
    if (weapon.Shots > 1) {
        // Several shots read as a spray once either angle offset leaves the band of 0.05 around 0,
        // otherwise as a burst.
        const bool sprays = weapon.AngleOffsetMin < -0.05f || weapon.AngleOffsetMax > 0.05f;
        list.Add(sprays ? "weapon_property_bullet_spray" : "weapon_property_burst_fire",
                 static_cast<int>(weapon.Shots));
    }
    if (weapon.Ammo > 1)
        list.Add("weapon_property_ammo", static_cast<int>(weapon.Ammo));
    AddPiercing(list, projectile);
    if (projectile.MaxBounces == 0)
        list.Add("weapon_property_no_ricochet");
    const float radius = projectile.Damage.damageRadius;
    // Tested from the largest down, so just one size is named: a radius of 350 is medium. A radius
    // below 210 has no size text but still gets the friendly fire entry that follows.
    if (radius >= 425.0f)
        list.Add("weapon_property_area_large");
    else if (radius >= 325.0f)
        list.Add("weapon_property_area_medium");
    else if (radius >= 210.0f)
        list.Add("weapon_property_area_small");
    if (radius > 0.0f)
        list.Add("weapon_property_friendly_fire");
    // Weapon and projectile each have their own on-hit list; their chances are listed separately
    // and not added up.
    list.AddOnHit(weapon.Damage, "weapon_property_cripple", "weapon_property_stun");
    list.AddOnHit(projectile.Damage, "weapon_property_cripple", "weapon_property_stun");
    if (projectile.SightLineLength >= 10000.0f)
        list.Add("weapon_property_laser_sight_full");
    else if (projectile.SightLineLength > 300.0f)
        list.Add("weapon_property_laser_sight_short");
    if (projectile.GravityFactor > 1.0f)
        list.Add("weapon_property_arcing_projectile");
    if (!weapon.MoveAndShoot)
        list.Add("weapon_property_cannot_move_and_shoot");
    // A lower factor means a higher shown chance, counted from 0.5 and doubled: 0.4 gives 20, 0.25
    // gives 50, and 0.5 or more adds no entry.
    if (weapon.Damage.critFactor < 0.5f)
        list.Add("weapon_property_critical_chance", (0.5f - weapon.Damage.critFactor) * 100.0f * 2.0f);
    return list.Joined();
}

std::string FormatUtilityProperties(const UtilityDefinition& utility)
{
    const ActorChanges& changes = utility.Changes;
    const PropertyMap& properties = changes.properties;
    PropertyList list;
    // The default of 0 stands for a missing property, so absent and zero values both add nothing.
    const int hitPoints = properties.GetInt("HitPoints", 0);
    if (hitPoints != 0)
        list.Add("utility_property_health", Signed(hitPoints));
    const int walk = properties.GetInt("WalkDistance", 0);
    if (walk != 0)
        list.Add("utility_property_move", Signed(walk));
    const int run = properties.GetInt("RunDistance", 0);
    // A run bonus equal to the walk bonus is left out, as the move entry already shows that
    // number.
    if (run != 0 && run != walk)
        list.Add("utility_property_run", Signed(run));
    const int shrug = properties.GetInt("DamageShrug", 0);
    if (shrug != 0)
        list.Add("utility_property_mend", Signed(shrug));
    // Unlike its neighbours this entry shows no number, and a negative value is not mentioned.
    if (properties.GetInt("JumpHeight", 0) > 0)
        list.Add("utility_property_jump_height");
    const float dodge = properties.GetFloat("DodgeMelee", 0.0f);
    if (dodge != 0.0f)
        list.Add("utility_property_dodge_melee", SignedPercentage(dodge * 100.0f));
    const int returned = properties.GetInt("MeleeReturnDamage", 0);
    if (returned != 0)
        list.Add("utility_property_return_melee_damage", Signed(returned));
    if (const DamageInfo* shoot = FindDamage(changes, "Default")) {
        if (shoot->amount != 0)
            list.Add("utility_property_shoot_damage", Signed(shoot->amount));
        if (shoot->critAmount != 0)
            list.Add("utility_property_shoot_crit_damage", Signed(shoot->critAmount));
        // Here the factor is measured from 1, not from 0.5 as for weapons: 0.9 reads "+10".
        if (shoot->critFactor < 1.0f)
            list.Add("utility_property_shoot_crit_chance",
                     SignedPercentage((1.0f - shoot->critFactor) * 100.0f));
        list.AddOnHit(*shoot, "utility_property_shoot_cripple", "utility_property_shoot_stun");
    }
    if (const DamageInfo* melee = FindDamage(changes, "Melee")) {
        if (melee->amount != 0)
            list.Add("utility_property_melee_damage", Signed(melee->amount));
        list.AddOnHit(*melee, "utility_property_melee_cripple", "utility_property_melee_stun");
    }
    for (const const_string_ref name : changes.actions) {
        const auto action = ActionDefinition::GetTable().Find(name);
        if (!action)
            continue; // the definitions' checks name an unknown action at load
        const std::string actionName = LocalizationHandler::LineOrKey(action->localizedNameId);
        list.Add(action->free ? "utility_property_add_action_free" : "utility_property_add_action",
                 actionName);
    }
    return list.Joined();
}

} // namespace vek
