/*
 * Reads the rows of achievement counters into a file-local table. Parse overwrites the fields
 * whose elements are present and leaves the others as they were. The scope it stores decides in
 * AchievementProgress where a counter is saved and which resets reach it.
 */
#include "engine/runtime/progress/AchievementCounterDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

#include <array>
#include <utility>

namespace vek {
namespace {

// Written only by the loader while stage 1 loads.
DefinitionTable<AchievementCounterDefinition> g_table("AchievementDefinitions", "Counter", "Name",
                                                      "Definitions/achievements.dat", 1);

int32_t ParseOperation(std::string_view text)
{
    // The match is exact, so "Max" counts as add.
    return text == "max" ? AchievementCounterDefinition::kMax : AchievementCounterDefinition::kAdd;
}

} // namespace

int32_t ParseAchievementCounterScope(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, int32_t>, 5> kScopes = {{
        {"global", AchievementScope::kGlobal},
        {"profile", AchievementScope::kProfile},
        {"encounter", AchievementScope::kEncounter},
        {"character", AchievementScope::kCharacter},
        {"attack", AchievementScope::kAttack},
    }};
    for (const auto& [name, scope] : kScopes) {
        if (name == text)
            return scope;
    }
    return AchievementScope::kProfile;
}

DefinitionTable<AchievementCounterDefinition>& AchievementCounterDefinition::GetTable()
{
    return g_table;
}

void AchievementCounterDefinition::Parse(const pugi::xml_node& row)
{
    // A missing element and an unknown text differ: without TrackSpan the member keeps its value,
    // kGlobal by default, while a misspelt or empty one gives kProfile.
    if (const pugi::xml_node span = row.child("TrackSpan"))
        m_trackSpan = ParseAchievementCounterScope(span.text().get());
    if (const pugi::xml_node operation = row.child("Op"))
        m_operation = ParseOperation(operation.text().get());
    m_maxValue = ReadChildInt(row, "MaxValue", m_maxValue);
}

} // namespace vek
