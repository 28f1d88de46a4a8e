#include "game/definitions/actors/ExperienceDefinition.h"

#include "engine/foundation/text/StringUtils.h"

#include <boost/lexical_cast.hpp>

namespace vek {
namespace {

DefinitionTable<ExperienceDefinition> g_table("ExperienceDefinitions", "Experience", "Name",
                                              "Definitions/experience.xml", 3);

} // namespace

DefinitionTable<ExperienceDefinition>& ExperienceDefinition::GetTable()
{
    return g_table;
}

void ExperienceDefinition::Parse(const pugi::xml_node& row)
{
    const pugi::xml_node amounts = row.child("Amounts");
    if (!amounts)
        return;
    // Tabs and line breaks are no separators, so they fail the conversion like any other stray character.
    for (const std::string& part : Tokenize(amounts.text().get(), ";:, "))
        m_amounts.push_back(boost::lexical_cast<int32_t>(part));
}

} // namespace vek
