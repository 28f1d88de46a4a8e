#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/assets/Asset.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace vek {

class TextureHandler;

// The picture variants of one fringe style ("FringeSet"), read from the folder the asset is named after:
// per list the pieces "<prefix>01", "<prefix>02", ... up to the first number missing.
class FringeSet : public Asset
{
public:
    enum List : size_t
    {
        kCeiling,
        kCeilingDoubleEnd,
        kCeilingEnd,
        kCeilingSlope,
        kCeilingSlopeDoubleEnd,
        kCeilingSlopeEndBottom,
        kCeilingSlopeEndTop,
        kEdge,
        kEdgeDoubleEnd,
        kFloor,
        kFloorDoubleEnd,
        kFloorEnd,
        kFloorSlope,
        kFloorSlopeDoubleEnd,
        kFloorSlopeEndBottom,
        kFloorSlopeEndTop,
        kWall,
        kWallDoubleEnd,
        kWallEndBottom,
        kWallEndTop,
        kListCount,
    };
    // The file-name prefixes, in list order.
    static const std::array<const char*, kListCount> kPrefixes;

    void Load(const char* name, AssetHandler& handler) override;
    // The lists from the textures of one folder.
    void Fill(const std::string& folder, TextureHandler& textures);

    const std::vector<Texture>& Get(List list) const { return m_lists[list]; }

private:
    std::array<std::vector<Texture>, kListCount> m_lists;
};

} // namespace vek
