/*
 * Finds which tiles of a ship's layer belong to space and traces the walls that remain. A flood
 * fill over a padded copy of the layer marks the space reached from outside. Each tile then
 * becomes a space, empty, wall or slope code in a grid, and slopes facing space become full walls
 * before the grid is traced into loops. The fill has to come first, as both passes over the grid
 * ask it what is space.
 */
#include "game/battle/physics/HullOutline.h"

#include "engine/foundation/math/FloodFill.h"
#include "engine/foundation/math/iVector2.h"
#include "game/world/tilemap/GridOutline.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/tilemap/WorldUnits.h"

#include <cstdint>

namespace vek {
namespace {

constexpr uint16_t kEmpty = 0;
constexpr uint16_t kWall = 1;
constexpr uint16_t kSpace = 2;
constexpr uint32_t kUnvisited = 1;
constexpr uint32_t kVisited = 2;

// True for tiles that stop space from spreading: holes, and other tiles unless they are ladders or
// have index 0. An index past the end of the tileset counts as an ordinary tile.
bool IsOpen(const TileMapLayer& layer, uint32_t word)
{
    const uint32_t index = word & TileCell::kTileIndexMask;
    const auto& tiles = layer.tileset->GetTiles();
    const Tileset::SpecialType special =
        index < tiles.size() ? tiles[index].special : Tileset::SpecialType::None;
    if (special == Tileset::SpecialType::Hole)
        return true;
    return special != Tileset::SpecialType::Ladder && index != 0;
}

// The low byte 1 marks a wall and a high byte above zero marks a slope. The top three bits pick
// the slope: 3 gives 0x301, while an even value gives a plain wall.
uint16_t WallCode(uint32_t word)
{
    if ((word & TileCell::kSolid) == 0)
        return kEmpty;
    if ((word & TileCell::kSlopeCrossing) != 0)
        return kWall;
    switch (word >> 29) {
    case 1:
        return 0x701;
    case 3:
        return 0x301;
    case 5:
        return 0x501;
    case 7:
        return 0x101;
    default:
        return kWall;
    }
}

// The side of a slope's triangle that is open.
iVector2 OpenSide(uint16_t code)
{
    switch (code >> 8) {
    case 1:
        return {-1, -1};
    case 3:
        return {1, -1};
    case 5:
        return {-1, 1};
    default:
        return {1, 1};
    }
}

} // namespace

std::vector<std::vector<fpVector2>> TraceHullOutlines(const TileMapLayer& layer)
{
    std::vector<std::vector<fpVector2>> loops;
    if (layer.cells.empty() || !layer.tileset)
        return loops;
    const int32_t width = layer.width;
    const int32_t height = layer.height;
    // One closed cell round the layer, so that space reaches every tile of the border.
    const int32_t paddedWidth = width + 2;
    // Cells left at kUnvisited let the fill through; cells set to 0 stop it.
    std::vector<uint32_t> closed(size_t(paddedWidth) * size_t(height + 2), kUnvisited);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (IsOpen(layer, layer.cells[size_t(x + y * width)]))
                closed[size_t(x + 1 + (y + 1) * paddedWidth)] = 0;
    FloodFillBounds({0, 0, paddedWidth, height + 2, false, closed});
    const auto inSpace = [&](int32_t x, int32_t y) {
        return x < 0 || y < 0 || x >= width || y >= height ||
               closed[size_t(x + 1 + (y + 1) * paddedWidth)] == kVisited;
    };

    OutlineGrid grid;
    grid.width = width;
    grid.height = height;
    grid.cellWidth = float(kTileWidth);
    grid.cellHeight = float(kTileHeight);
    grid.outsideCell = kSpace;
    grid.cells.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            grid.cells[size_t(x + y * width)] =
                inSpace(x, y) ? kSpace : WallCode(layer.cells[size_t(x + y * width)]);
    // Asks the fill, not the grid, so slopes already rewritten do not affect their neighbours. A
    // slope 0x301 at (4, 2) becomes a wall when (5, 2) or (4, 1) is space.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint16_t& code = grid.cells[size_t(x + y * width)];
            if ((code >> 8) == 0)
                continue;
            const iVector2 side = OpenSide(code);
            if (inSpace(x + side.x, y) || inSpace(x, y + side.y))
                code = kWall;
        }
    }
    TraceGridOutline(grid, loops);
    const fpVector2 origin(float(layer.tileOffset.x * kTileWidth), float(layer.tileOffset.y * kTileHeight));
    for (std::vector<fpVector2>& loop : loops)
        for (fpVector2& point : loop)
            point = point + origin;
    return loops;
}

} // namespace vek
