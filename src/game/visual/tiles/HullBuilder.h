#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/graphics/textures/Texture.h"
#include "game/visual/tiles/HullDecalPlacement.h"
#include "game/visual/tiles/HullVisual.h"

#include <array>
#include <cstddef>
#include <vector>

namespace vek {

class HullDefinition;
class Random;
class TextureHandler;
class TileMap;
struct OutlineGrid;
struct TileMapLayer;

// The pieces a hull is drawn with, by slot.
enum HullTextureSlot : size_t
{
    kHullBorder = 0,
    // The only optional one: without it the outline ends without caps.
    kHullBorderEnd = 1,
    kHullCornerIn = 2,
    kHullCornerOut = 3,
    kHullDiagonalSwNe = 4,
    kHullDiagonalSeNw = 5,
    kHullTextureCount = 6,
};
using HullTextureSet = std::array<Texture, kHullTextureCount>;

// What the hull builds keep between ships: the decal index and the placement's lists.
struct HullBuildCache
{
    HullDecalIndex index;
    HullDecalScratch scratch;
};

// Stores what the handler gives for the name in the slot; whether that has a physical texture.
bool LoadHullTexture(TextureHandler& textures, const_string_ref name, Texture& slot);
// Slots 1, 0, 2, 3, 4, 5; false at the first required one left empty, the later ones staying empty. A
// border 55 px wide or narrower fails too (its runs could not advance), logged with the hull's name.
bool LoadHullTextures(HullTextureSet& set, const HullDefinition& hull, TextureHandler& textures);
// The grid the outline is traced over, 0 outside, 1 ship and 2 hole cells of 120 x 60, and each cell's place
// within the extent of the cells inside the ship, row-major. The layer must hold its width x height cells.
void ClassifyHullCells(const TileMapLayer& layer, OutlineGrid& grid, std::vector<fpVector2>& relative);
// The offset contour without repeated points and points in line with their neighbours; the two ends stay.
std::vector<fpVector2> CleanOffsetContour(const std::vector<fpVector2>& points);
// Empties the three lists and lets go of their textures.
void ClearHullVisual(HullVisual& hull);

// Wraps the tile map's foreground cells in border runs, caps, corners and diagonals, then places its decals
// from the generator. False, with the hull left empty, for a map without a hull definition, an outline
// without contour or a required texture missing.
bool BuildHullVisual(const TileMap& map, HullVisual& hull, TextureHandler& textures, HullBuildCache& cache,
                     Random& random);

} // namespace vek
