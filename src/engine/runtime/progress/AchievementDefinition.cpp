/*
 * Reads achievement rows with their counter targets into a file-local table, which
 * AchievementProgress::Init walks to build its store.
 */
#include "engine/runtime/progress/AchievementDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 1 loads.
DefinitionTable<AchievementDefinition> g_table("AchievementDefinitions", "Achievement", "Name",
                                               "Definitions/achievements.dat", 1);

} // namespace

DefinitionTable<AchievementDefinition>& AchievementDefinition::GetTable()
{
    return g_table;
}

void AchievementDefinition::Parse(const pugi::xml_node& row)
{
    m_psId = ReadChildInt(row, "PsId", m_psId);
    m_hidden = ReadChildBool(row, "Hidden", m_hidden);
    const pugi::xml_node list = row.child("Counters");
    if (!list)
        return;
    if (!ReadAttributeBool(list, "Inherit", true))
        m_counters.clear();
    // Entries are appended without merging: a held target of 10 and a new one of 25 for the same
    // counter must both be met, so 25 decides.
    for (const pugi::xml_node& item : list.children("Counter"))
        m_counters.push_back({const_string_ref(item.text().get()), ReadAttributeInt(item, "Target", 1)});
}

} // namespace vek
