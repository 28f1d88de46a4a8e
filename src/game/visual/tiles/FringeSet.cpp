/*
 * Fills the fringe texture lists from one folder, one list for each name prefix, between the two
 * load state changes in Load.
 */
#include "game/visual/FringeSet.h"

#include "engine/runtime/assets/AssetHandler.h"

#include <boost/format.hpp>

namespace vek {

// Entry i names the textures of m_lists[i], so reordering this table moves textures to other
// lists.
const std::array<const char*, FringeSet::kListCount> FringeSet::kPrefixes = {
    "ceiling_",
    "ceiling_double_end_",
    "ceiling_end_",
    "ceiling_slope_",
    "ceiling_slope_double_end_",
    "ceiling_slope_end_bottom_",
    "ceiling_slope_end_top_",
    "edge_",
    "edge_double_end_",
    "floor_",
    "floor_double_end_",
    "floor_end_",
    "floor_slope_",
    "floor_slope_double_end_",
    "floor_slope_end_bottom_",
    "floor_slope_end_top_",
    "wall_",
    "wall_double_end_",
    "wall_end_bottom_",
    "wall_end_top_",
};

void FringeSet::Load(const char* name, AssetHandler& handler)
{
    SetLoadState(kLoading);
    Fill(name, handler);
    SetLoadState(kLoaded);
}

void FringeSet::Fill(const std::string& folder, TextureHandler& textures)
{
    const std::unique_ptr<TextureSet> set = textures.LoadTextureSet(folder, 0);
    for (size_t list = 0; list < kListCount; ++list) {
        m_lists[list].clear();
        Texture texture;
        // Numbers start at 01 and the first gap ends the list: with floor_01, floor_02 and
        // floor_04 present, only two are kept.
        for (int k = 1;
             k <= 99 && set->Find((boost::format("%1%%2$02d") % kPrefixes[list] % k).str(), texture); ++k)
            m_lists[list].push_back(texture);
    }
}

} // namespace vek
