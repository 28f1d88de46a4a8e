/*
 * Packs a patch tile and its mapping into one 32-bit cell word: the tile index in the low field
 * that its mask allows, with flag bits for flips, solidity, projectiles, ladders and slopes beside
 * it.
 */
#include "game/world/generator/PatchCellWord.h"

#include "game/definitions/objects/MaterialDefinition.h"
#include "game/world/tilemap/TileCell.h"

namespace vek {

uint32_t PatchCellWord(const Tileset::Tile& tile, int32_t tileIndex, const Patchset::TileMapping& mapping,
                       bool stopsProjectiles)
{
    using Special = Tileset::SpecialType;
    // A Remove tile gets index 0, yet the flags below still apply to it.
    uint32_t word = tile.special == Special::Remove ? 0 : static_cast<uint32_t>(tileIndex) & TileCell::kTileIndexMask;
    if (tile.special == Special::Ladder)
        word |= TileCell::kLadder;
    if (mapping.flipX)
        word |= TileCell::kFlipX;
    if (mapping.flipY)
        word |= TileCell::kFlipY;
    if (tile.solid)
        word |= TileCell::kSolid;
    if (stopsProjectiles)
        word |= TileCell::kStopsProjectiles;
    if (tile.special == Special::SlopeCrossing)
        word |= TileCell::kSlopeCrossing;
    // The slope is mirrored along with the tile, so that it follows the flipped picture.
    return word | TileCell::MirroredSlopeBits(TileCell::SlopeBits(tile.slope), mapping.flipX, mapping.flipY);
}

bool TileStopsProjectiles(const Tileset::Tile& tile)
{
    if (tile.material.empty())
        return tile.solid;
    const auto material = MaterialDefinition::GetTable().Find(tile.material);
    return material ? material->stopsProjectiles : tile.solid;
}

} // namespace vek
