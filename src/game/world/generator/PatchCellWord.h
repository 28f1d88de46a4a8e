#pragma once

#include "game/world/levels/Patchset.h"
#include "game/world/levels/Tileset.h"

#include <cstdint>

namespace vek {

// The cell word a patch tile becomes in a map layer, before population adds its room. `stopsProjectiles`
// is the tile material's flag, or the tile's solidity when it names no material.
uint32_t PatchCellWord(const Tileset::Tile& tile, int32_t tileIndex, const Patchset::TileMapping& mapping,
                       bool stopsProjectiles);

// The material's flag when the tile names a known material, else the tile's solidity.
bool TileStopsProjectiles(const Tileset::Tile& tile);

} // namespace vek
