/*
 * Keeps the table of bundles and reads a bundle from its row. Each read passes the held value as
 * the fallback, so what a row leaves out stays as it was.
 */
#include "game/definitions/items/BundleDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

DefinitionTable<BundleDefinition> g_table("BundleDefinitions", "BundleDefinition", "Name",
                                          "Definitions/bundle.xml", 2);

} // namespace

DefinitionTable<BundleDefinition>& BundleDefinition::GetTable()
{
    return g_table;
}

void BundleDefinition::Parse(const pugi::xml_node& row)
{
    m_icon = ReadChildName(row, "Icon", m_icon);
    // Without this child `popup` is a null node, and both attribute reads keep their values.
    const pugi::xml_node popup = row.child("IntroPopup");
    m_introPopupTitle = ReadAttributeName(popup, "Title", m_introPopupTitle);
    m_introPopupText = ReadAttributeName(popup, "Text", m_introPopupText);
}

} // namespace vek
