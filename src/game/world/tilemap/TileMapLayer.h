#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/world/tilemap/SourceLayer.h"
#include "game/world/levels/Tileset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// One grid of cell words of a ship; the foreground one carries collision, rooms and paths.
struct TileMapLayer
{
    // Largest width or height a record may give.
    static constexpr int32_t kMaxSide = 4096;

    float depth = 0.0f;
    fpVector2 pixelOffset;
    // Where the layer's cell (0, 0) lies in the map's tile grid.
    iVector2 tileOffset;
    int32_t width = 0;
    int32_t height = 0;
    // A layer without tileset has no cells.
    std::shared_ptr<Tileset> tileset;
    // Row-major, x + y * width.
    std::vector<uint32_t> cells;
    bool light = false;
    std::vector<SourceLayer> sourceLayers;

    bool Contains(iVector2 tile) const
    {
        return tile.x >= 0 && tile.y >= 0 && tile.x < width && tile.y < height && !cells.empty();
    }
    // TileCell::kOutsideLayer outside the grid.
    uint32_t GetCellWord(iVector2 tile) const;
    // 0 outside the grid.
    uint32_t GetRoomIndex(iVector2 tile) const;

    // Whether a rectangle in layer tiles overlaps a cell holding any bit of mask; with exactSlopes a slope
    // cell counts only when the rectangle reaches its solid half.
    bool OverlapsCells(float x, float y, float w, float h, uint32_t mask, bool exactSlopes) const;

    void Save(OutputArchive& out) const;
    // The layer is unchanged when the record fails.
    void Load(InputArchive& in);
};

} // namespace vek
