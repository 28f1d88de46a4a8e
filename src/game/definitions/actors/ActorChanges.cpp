/*
 * Reads the changes a row makes to an actor: its action and weapon class lists, damage, properties
 * and adjustments to single actions. Damage is parsed into map entries under fixed keys, and the
 * folded properties are derived from the raw ones.
 */
#include "game/definitions/actors/ActorChanges.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

const mapped_const_string_ref kShootDamage("Default");
const mapped_const_string_ref kMeleeDamage("Melee");

// Starts from a fresh record, so a cooldown or use count the element leaves out is 0, the same as
// one written as 0.
ActionChange ReadActionChange(const pugi::xml_node& element, const_string_ref action,
                              std::string_view rowName)
{
    ActionChange change;
    change.action = action;
    change.cooldown = ReadChildInt(element, "Cooldown", 0);
    change.usesPerMission = ReadChildInt(element, "UsesPerMission", 0);
    if (const pugi::xml_node damage = element.child("Damage"))
        change.damage.Parse(damage, rowName);
    change.localizedDescriptionId = ReadChildName(element, "LocalizedDescId", const_string_ref());
    return change;
}

} // namespace

void ActorChanges::Parse(const pugi::xml_node& row, std::string_view rowName)
{
    ReadChildNameList(row, actions, "Actions", "Action");
    ReadChildNameList(row, weaponClasses, "WeaponClasses", "WeaponClass");
    // The entry is touched only if the element exists, so a row without it adds no empty damage
    // entry.
    if (const pugi::xml_node shoot = row.child("ShootDamage"))
        damage[kShootDamage].Parse(shoot, rowName);
    if (const pugi::xml_node melee = row.child("MeleeDamage"))
        damage[kMeleeDamage].Parse(melee, rowName);
    properties.ReadXml(row, "Property");
    // Must follow ReadXml, since it works from the properties just read.
    folded = FoldedProperties::Read(properties);
    for (const pugi::xml_node element : row.child("ActionChanges").children("ActionChange")) {
        const char* action = element.child_value("Action");
        // Elements without an action name are skipped. For a repeated action the first change
        // wins, including one held from before this call.
        if (action[0] == '\0' || actionChanges.contains(const_string_ref(action)))
            continue;
        const const_string_ref name(action);
        actionChanges.emplace(name, ReadActionChange(element, name, rowName));
    }
}

} // namespace vek
