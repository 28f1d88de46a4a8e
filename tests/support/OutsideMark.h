#pragma once

#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"

#include <cstdint>
#include <vector>

namespace vek::test {

// Marks the cells the outside reaches from the layer's border, as the battle's tile-map simulator does:
// it flows through every cell that holds none of TileCell::kBlocksOutside.
inline void MarkOutside(TileMapLayer& layer)
{
    const int32_t width = layer.width, height = layer.height;
    if (width <= 0 || height <= 0 || layer.cells.size() < size_t(width) * size_t(height))
        return;
    std::vector<int32_t> open;
    const auto flood = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint32_t& cell = layer.cells[size_t(x) + size_t(y) * size_t(width)];
        if ((cell & (TileCell::kBlocksOutside | TileCell::kOutsideHull)) != 0)
            return;
        cell |= TileCell::kOutsideHull;
        open.push_back(x + y * width);
    };
    for (int32_t x = 0; x < width; ++x) {
        flood(x, 0);
        flood(x, height - 1);
    }
    for (int32_t y = 0; y < height; ++y) {
        flood(0, y);
        flood(width - 1, y);
    }
    while (!open.empty()) {
        const int32_t at = open.back();
        open.pop_back();
        const int32_t x = at % width, y = at / width;
        flood(x - 1, y);
        flood(x + 1, y);
        flood(x, y - 1);
        flood(x, y + 1);
    }
}

} // namespace vek::test
