#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vek {

// A campaign's starting situation: money, inventory size, crew with levels and equipment, owned items and
// hats, completed quests and encounters, and where on the map it starts ("Definitions/outsets.xml",
// stage 3). Stored as read; whoever applies it clamps the money.
class OutsetDefinition : public DefinitionBase_AutoDecl<OutsetDefinition>
{
public:
    struct Crewmate
    {
        const_string_ref name; // a persona
        const_string_ref weapon;
        const_string_ref utility1;
        const_string_ref utility2;
        // Level category type to level.
        std::unordered_map<const_string_ref, int32_t> levels;
    };
    struct CompletedEncounter
    {
        const_string_ref name;
        int32_t reputation = 0;
    };

    static const DefinitionTable<OutsetDefinition>& GetTable();

    // A "Level" text that is not a plain integer throws boost::bad_lexical_cast.
    void Parse(const pugi::xml_node& row) override;

    int32_t money = 0;
    int32_t inventorySize = 0;
    std::vector<Crewmate> crew;
    std::vector<const_string_ref> items;
    std::vector<const_string_ref> hats;
    std::vector<const_string_ref> completedQuests;
    std::vector<CompletedEncounter> completedEncounters;
    const_string_ref territory;
    const_string_ref spaceMapPosition;
};

} // namespace vek
