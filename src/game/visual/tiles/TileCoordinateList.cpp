/*
 * Loads the textures of a tile set and picks out its ladder pieces and solid tile by name. The
 * tile list is loaded first, because the lookups use a name's index in the set to copy an entry
 * from that list. A missing name yields an empty reference, a shorter list or -1.
 */
#include "game/visual/tiles/TileCoordinateList.h"

#include "game/world/levels/Tileset.h"

#include <boost/format.hpp>

namespace vek {

namespace {

// prefix + 01, 02, ... while the set has the name.
std::vector<TextureRef> NumberedTiles(const Tileset& tileset, const std::vector<TextureRef>& tiles,
                                      const char* prefix)
{
    std::vector<TextureRef> found;
    int32_t index = 0;
    for (int32_t k = 1;; ++k) {
        const std::string name = (boost::format("%1%%2$02d") % prefix % k).str();
        // The numbering must have no gap: with 01, 02 and 04 present, only the first two are
        // returned.
        if (!tileset.FindTile(const_string_ref(name), index) || static_cast<size_t>(index) >= tiles.size())
            return found;
        found.push_back(tiles[static_cast<size_t>(index)]);
    }
}

TextureRef NamedTile(const Tileset& tileset, const std::vector<TextureRef>& tiles, const char* name)
{
    int32_t index = 0;
    if (tileset.FindTile(const_string_ref(name), index) && static_cast<size_t>(index) < tiles.size())
        return tiles[static_cast<size_t>(index)];
    return TextureRef();
}

} // namespace

TileCoordinateList TileCoordinateList::Build(const Tileset& tileset, TextureHandler& textures)
{
    TileCoordinateList list;
    TextureRef::LoadList(list.tiles, tileset.GetTiles(), textures);
    list.ladderEnds = NumberedTiles(tileset, list.tiles, "ladder_end_");
    list.ladderPlatform = NamedTile(tileset, list.tiles, "ladder_platform");
    list.ladderMids = NumberedTiles(tileset, list.tiles, "ladder_mid_");
    int32_t single = 0;
    // The set is asked first because NamedTile returns an empty reference for a missing name,
    // which would leave the list with one blank entry.
    if (list.ladderMids.empty() && tileset.FindTile(const_string_ref("ladder_mid"), single))
        list.ladderMids.push_back(NamedTile(tileset, list.tiles, "ladder_mid"));
    list.ladderBottom = NamedTile(tileset, list.tiles, "ladder_bottom");
    list.solidTile = tileset.FindTileIndex(const_string_ref("solid"), -1);
    return list;
}

} // namespace vek
