#pragma once

#include <optional>
#include <string>

namespace vek {

class AssetHandler;

// A territory's node graph. Until map files are read it keeps only the name of the file it was loaded
// from and holds no nodes.
class SpaceMap
{
public:
    void Load(const std::string& mapFile, AssetHandler& assets);
    // The node's index; none while the map holds no nodes.
    std::optional<int> FindNodeByName(const std::string& name) const;

    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

} // namespace vek
