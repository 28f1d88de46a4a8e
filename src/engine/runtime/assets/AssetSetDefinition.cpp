#include "engine/runtime/assets/AssetSetDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "engine/runtime/assets/Asset.h"

#include <cstring>

namespace vek {

namespace {

// Written only by the loader while stage 1 loads.
DefinitionTable<AssetSetDefinition> g_table("AssetSets", "AssetSet", "@Name", "Definitions/assetsets.xml", 1);

} // namespace

const DefinitionTable<AssetSetDefinition>& AssetSetDefinition::GetTable()
{
    return g_table;
}

void AssetSetDefinition::Parse(const pugi::xml_node& row)
{
    if (const pugi::xml_attribute persistence = row.attribute("Persistence"))
        m_persistence = ParseAssetPersistence(persistence.value());
    for (const pugi::xml_node& child : row.children()) {
        // "Template" names the row's template for the loader; it is no entry.
        if (child.type() != pugi::node_element || std::strcmp(child.name(), "Template") == 0)
            continue;
        m_entries.push_back({child.name(), child.text().get(), ReadAttributeBool(child, "Folder", false)});
    }
}

} // namespace vek
