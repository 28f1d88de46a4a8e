/*
 * Builds starting situations from outset rows. Single values fall back on what the record already
 * holds. Crew and completed encounters are added to the inherited lists unless their element says
 * Inherit="false", which empties the list first. Nothing here looks up the names it reads, so they
 * are stored as plain references to other definitions.
 */
#include "game/definitions/campaign/OutsetDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

#include <boost/lexical_cast.hpp>

#include <string>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<OutsetDefinition> g_table("OutsetDefinitions", "Outset", "Name", "Definitions/outsets.xml",
                                          3);

OutsetDefinition::Crewmate ReadCrewmate(const pugi::xml_node& element)
{
    // Starts blank for each element, so a weapon or utility left out stays empty and is not taken
    // from a template's crewmate of the same name.
    OutsetDefinition::Crewmate crewmate;
    crewmate.name = ReadChildName(element, "Name", crewmate.name);
    crewmate.weapon = ReadChildName(element, "Weapon", crewmate.weapon);
    crewmate.utility1 = ReadChildName(element, "Utility1", crewmate.utility1);
    crewmate.utility2 = ReadChildName(element, "Utility2", crewmate.utility2);
    for (const pugi::xml_node level : element.children("Level")) {
        const const_string_ref type = ReadAttributeName(level, "Type", const_string_ref());
        // A level without a type is skipped before its text is converted, so that text cannot
        // throw. When a type appears twice, the later level wins.
        if (!type.empty())
            crewmate.levels[type] = boost::lexical_cast<int32_t>(std::string(level.text().get()));
    }
    return crewmate;
}

} // namespace

const DefinitionTable<OutsetDefinition>& OutsetDefinition::GetTable()
{
    return g_table;
}

void OutsetDefinition::Parse(const pugi::xml_node& row)
{
    money = ReadChildInt(row, "Money", money);
    inventorySize = ReadChildInt(row, "InventorySize", inventorySize);
    if (const pugi::xml_node element = row.child("Crewmates")) {
        // With two inherited crewmates and one in the row, the result is three, or one when
        // Inherit is false. An element with Inherit="false" and no crew leaves the list empty.
        if (!ReadAttributeBool(element, "Inherit", true))
            crew.clear();
        for (const pugi::xml_node crewmate : element.children("Crew"))
            crew.push_back(ReadCrewmate(crewmate));
    }
    ReadChildNameList(row, items, "Items", "Item");
    ReadChildNameList(row, hats, "Hats", "Hat");
    ReadChildNameList(row, completedQuests, "CompletedQuests", "Quest");
    if (const pugi::xml_node element = row.child("CompletedEncounters")) {
        if (!ReadAttributeBool(element, "Inherit", true))
            completedEncounters.clear();
        for (const pugi::xml_node encounter : element.children("Encounter"))
            completedEncounters.push_back(
                {const_string_ref(encounter.text().get()), ReadAttributeInt(encounter, "Reputation", 0)});
    }
    territory = ReadChildName(row, "Territory", territory);
    spaceMapPosition = ReadChildName(row, "SpaceMapPosition", spaceMapPosition);
}

} // namespace vek
