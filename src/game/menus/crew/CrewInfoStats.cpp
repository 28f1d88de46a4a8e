/*
 * Adds up the numbers the crew panel shows. The crew member's actor definition is built first and
 * gives the base values; the weapon and then each change source from that build are added on top.
 * Damage is kept as a minimum and an extra part.
 */
#include "game/menus/crew/CrewInfoStats.h"

#include "game/definitions/items/WeaponDefinition.h"
#include "game/session/campaign/CrewAssembly.h"
#include "game/session/campaign/Persistent.h"

#include <string>

namespace vek {
namespace {

// The record of that kind in a definition's or a change block's damage map, null without one.
template <class Map> const DamageInfo* FindDamage(const Map& records, const char* kind)
{
    const auto found = records.find(const_string_ref(kind));
    return found == records.end() ? nullptr : &found->second;
}

// The loadout's weapon when one is equipped, else the one the actor comes with.
std::string CrewWeapon(std::string_view crewName, const ItemCollection& items)
{
    const Loadout* loadout = items.FindLoadout(crewName);
    // A weapon id of 0 means that nothing is equipped, and the actor's own weapon is used. An
    // unknown actor gives an empty name.
    if (loadout && loadout->Weapon != 0)
        return ItemCollection::GetName(items.Inventory, loadout->Weapon);
    const auto actor = ActorDefinition::GetTable().Find(crewName);
    return actor ? std::string(actor->weapon.c_str()) : std::string();
}

} // namespace

std::optional<CrewInfoStats> ComputeCrewInfoStats(std::string_view crewName, const Persistent& campaign)
{
    const std::string name(crewName);
    ActorChangeSources sources;
    const auto definition = BuildCrewActorDefinition(name.c_str(), campaign.Items, campaign.Difficulty,
                                                     campaign.PersonaStates, sources, nullptr, false, true);
    // No numbers are returned at all here, so a caller can tell this from a crew member whose
    // values are zero.
    if (!definition)
        return std::nullopt;
    CrewInfoStats stats;
    stats.hitPoints = definition->hitPoints;
    // Adding a half before the cut rounds to the nearest whole number: 4.4 becomes 4 and 4.5
    // becomes 5.
    stats.movement = static_cast<int32_t>(definition->walkDistance + 0.5f);
    // The base records are assigned, not added, so they must come before the weapon and the
    // sources. A missing record leaves both parts at 0.
    if (const DamageInfo* shoot = FindDamage(definition->damageRecords, "Default")) {
        stats.rangedMinimum = shoot->amount;
        stats.rangedExtra = shoot->amountExtra;
    }
    if (const DamageInfo* melee = FindDamage(definition->damageRecords, "Melee")) {
        stats.meleeMinimum = melee->amount;
        stats.meleeExtra = melee->amountExtra;
    }
    // The weapon counts towards ranged damage, with its critical amount in the extra part. A base
    // minimum of 3 and a weapon amount of 2 give 5.
    if (const auto weapon = WeaponDefinition::GetTable().Find(CrewWeapon(crewName, campaign.Items))) {
        stats.rangedMinimum += weapon->Damage.amount;
        stats.rangedExtra += weapon->Damage.amountExtra + weapon->Damage.critAmount;
    }
    // Sources without a change block are skipped; the others may add to ranged damage, melee
    // damage or both.
    for (const ActorChangeSource& source : sources) {
        if (source.Changes == nullptr)
            continue;
        if (const DamageInfo* shoot = FindDamage(source.Changes->damage, "Default")) {
            stats.rangedMinimum += shoot->amount;
            stats.rangedExtra += shoot->amountExtra + shoot->critAmount;
        }
        if (const DamageInfo* melee = FindDamage(source.Changes->damage, "Melee")) {
            stats.meleeMinimum += melee->amount;
            stats.meleeExtra += melee->amountExtra;
        }
    }
    return stats;
}

} // namespace vek
