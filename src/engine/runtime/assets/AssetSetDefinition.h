#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One named group of assets and textures ("Definitions/assetsets.xml", stage 1). Each child element of a
// row is an entry: its name is the asset type (or "Texture"), its text an asset name, texture name or
// folder. A row over a template appends its entries to the template's.
class AssetSetDefinition : public DefinitionBase_AutoDecl<AssetSetDefinition>
{
public:
    struct Entry
    {
        std::string type;
        std::string path;
        // The path names a folder whose files are listed.
        bool folder = false;
    };

    static const DefinitionTable<AssetSetDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    int32_t GetPersistence() const { return m_persistence; }

private:
    std::vector<Entry> m_entries;
    int32_t m_persistence = 0;
};

} // namespace vek
