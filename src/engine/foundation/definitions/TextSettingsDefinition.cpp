/*
 * Holds the table of text settings and reads a row's child elements into a record.
 */
#include "engine/foundation/definitions/TextSettingsDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {

namespace {

// Written only by the loader while stage 0 loads.
DefinitionTable<TextSettingsDefinition> g_table("TextSettingsDefinitions", "TextSettings", "Name",
                                                "Definitions/textsettings.xml", 0);

} // namespace

const DefinitionTable<TextSettingsDefinition>& TextSettingsDefinition::GetTable()
{
    return g_table;
}

void TextSettingsDefinition::Parse(const pugi::xml_node& row)
{
    // Values already in the record survive where the row has no such child, so a row with only a
    // Font leaves a new record at scales of 1.0 and 3 attempts.
    m_font = ReadChildName(row, "Font", m_font);
    m_baseScale = ReadChildFloat(row, "BaseScale", m_baseScale);
    m_dynamicScaleMin = ReadChildFloat(row, "DynamicScaleMin", m_dynamicScaleMin);
    m_dynamicScaleAttempts = ReadChildInt(row, "DynamicScaleAttempts", m_dynamicScaleAttempts);
}

} // namespace vek
