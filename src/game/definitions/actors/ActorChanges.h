#pragma once

#include "engine/foundation/archive/PropertyMap.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/actors/FoldedProperties.h"

#include <pugixml.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vek {

// How one action of the actor changes.
struct ActionChange
{
    const_string_ref action;
    int32_t cooldown = 0;
    int32_t usesPerMission = 0;
    DamageInfo damage;
    const_string_ref localizedDescriptionId;
};

// The changes perks, modifiers and utilities make to the actor they belong to: added actions and weapon
// classes, shoot and melee damage, named properties and changes to single actions. Copied whole with its
// definition.
struct ActorChanges
{
    struct NameHash
    {
        size_t operator()(const_string_ref name) const { return std::hash<const void*>()(name.c_str()); }
    };

    std::vector<const_string_ref> actions;
    std::vector<const_string_ref> weaponClasses;
    // "Default" for shooting, "Melee" for melee.
    std::unordered_map<const_string_ref, DamageInfo, NameHash> damage;
    PropertyMap properties;
    // Taken from `properties` by Parse.
    FoldedProperties folded;
    // The first change of an action wins, also over one copied from a template.
    std::unordered_map<const_string_ref, ActionChange, NameHash> actionChanges;

    // Reads the block from the definition's row; what the row omits keeps its value. `rowName` names the
    // row in the damage reader's warnings.
    void Parse(const pugi::xml_node& row, std::string_view rowName = {});
};

} // namespace vek
