/*
 * Defines the table of text item records and fills a record from its XML row.
 */
#include "engine/foundation/definitions/TextItemDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {

namespace {

// Written only by the loader while stage 0 loads.
DefinitionTable<TextItemDefinition> g_table("TextItemDefinitions", "TextItem", "Name",
                                            "Definitions/textitems.xml", 0);

} // namespace

const DefinitionTable<TextItemDefinition>& TextItemDefinition::GetTable()
{
    return g_table;
}

void TextItemDefinition::Parse(const pugi::xml_node& row)
{
    // Each field is passed as its own fallback: without a Scale child, a new record keeps 1.0 and
    // one copied from a template keeps the template's scale.
    m_image = ReadChildName(row, "Image", m_image);
    m_centerOffsetY = ReadChildInt(row, "CenterOffsetY", m_centerOffsetY);
    m_scale = ReadChildFloat(row, "Scale", m_scale);
    m_tintable = ReadChildBool(row, "Tintable", m_tintable);
}

} // namespace vek
