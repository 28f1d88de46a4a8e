#include "game/space/SpaceMap.h"

namespace vek {

void SpaceMap::Load(const std::string& mapFile, AssetHandler&)
{
    m_name = mapFile;
}

std::optional<int> SpaceMap::FindNodeByName(const std::string&) const
{
    return std::nullopt;
}

} // namespace vek
