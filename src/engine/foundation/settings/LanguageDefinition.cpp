/*
 * Owns the table of selectable languages and fills each row from its XML child elements.
 */
#include "engine/foundation/settings/LanguageDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {

namespace {

// Written only by the loader while stage 0 loads.
DefinitionTable<LanguageDefinition> g_table("LanguageDefinitions", "Language", "File",
                                            "Definitions/languages.xml", 0);

// A missing child leaves the value as it was, while a child that is present but empty clears it.
void ReadChildString(const pugi::xml_node& row, const char* name, std::string& value)
{
    if (const pugi::xml_node child = row.child(name))
        value = child.text().get();
}

} // namespace

const DefinitionTable<LanguageDefinition>& LanguageDefinition::GetTable()
{
    // Handed out as const, so callers can look rows up but not change the table.
    return g_table;
}

void LanguageDefinition::Parse(const pugi::xml_node& row)
{
    ReadChildString(row, "File", m_file);
    m_localizedNameId = ReadChildName(row, "LocalizedNameId", m_localizedNameId);
    m_localizedDescriptionId = ReadChildName(row, "LocalizedDescriptionId", m_localizedDescriptionId);
    ReadChildString(row, "FlagImage", m_flagImage);
}

} // namespace vek
