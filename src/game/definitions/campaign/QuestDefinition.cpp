/*
 * Loads quest rows into a table that other code sees only as const. Parse passes each field's
 * present value as the fallback, so a quest based on a template needs to give just what differs.
 * The links to encounters, objectives and other quests are kept as names, and Parse does not check
 * that they exist.
 */
#include "game/definitions/campaign/QuestDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<QuestDefinition> g_table("QuestDefinitions", "Quest", "Name", "Definitions/quests.xml", 3);

} // namespace

const DefinitionTable<QuestDefinition>& QuestDefinition::GetTable()
{
    return g_table;
}

void QuestDefinition::Parse(const pugi::xml_node& row)
{
    // Left empty when neither the row nor a template gives it, which marks a quest available from
    // the start.
    UnlockedBy = ReadChildName(row, "UnlockedBy", UnlockedBy);
    Encounter = ReadChildName(row, "Encounter", Encounter);
    Territory = ReadChildName(row, "Territory", Territory);
    Objective = ReadChildName(row, "Objective", Objective);
    MapConversation = ReadChildName(row, "MapConversation", MapConversation);
    Pointer = ReadChildName(row, "Pointer", Pointer);
    TutorialIndicator = ReadChildName(row, "TutorialIndicator", TutorialIndicator);
    SpaceTutorialIndicator = ReadChildName(row, "SpaceTutorialIndicator", SpaceTutorialIndicator);
    HighlightMapConsole = ReadChildBool(row, "HighlightMapConsole", HighlightMapConsole);
    AutoStart = ReadChildBool(row, "AutoStart", AutoStart);
    ActiveLocked = ReadChildBool(row, "ActiveLocked", ActiveLocked);
    BlocksSpaceMap = ReadChildBool(row, "BlocksSpaceMap", BlocksSpaceMap);
}

} // namespace vek
