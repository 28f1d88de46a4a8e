#pragma once

#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceMapAsset.h"

#include "../../support/TempFolder.h"
#include "../definitions/SampleBundle.h"

#include <boost/format.hpp>

#include <string>
#include <string_view>

namespace vek::test {

// A fresh bundle holding the space map files a test writes, over the sample definitions (whose encounters
// the maps name), with the map asset type registered.
class MapBundle
{
public:
    MapBundle()
    {
        LoadSampleDefinitions();
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
        Index();
    }

    // Writes "SpaceMaps/<file>" (or any bundle path holding a '/'), then indexes the bundle again.
    void Write(const std::string& file, std::string_view text)
    {
        const bool inFolder = file.find('/') == std::string::npos;
        m_folder.Write("Bundle/" + (inFolder ? "SpaceMaps/" + file : file), text);
        Index();
    }

private:
    void Index() { FileHandler::Init(m_folder / "Bundle", m_folder / "user"); }

    TempFolder m_folder;
};

// A ".ge" file of the node and edge elements given.
inline std::string MapXml(std::string_view nodes, std::string_view edges = "")
{
    return (boost::format(
                "<?xml version='1.0'?>\n<SpaceMap><Nodes>%1%</Nodes><Edges>%2%</Edges></SpaceMap>\n") %
            nodes % edges)
        .str();
}

// A map loaded through a cache of its own, so that each load reads the files.
inline SpaceMap LoadedMap(const std::string& name)
{
    AssetHandler assets;
    SpaceMap map;
    map.Load(name, assets);
    return map;
}

} // namespace vek::test
