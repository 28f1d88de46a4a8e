#pragma once

#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"

#include <string>
#include <vector>

namespace vek::test {

// A layer's room numbers as rows of characters, one per cell: '0' to '9', then 'a' to 'v'.
inline std::vector<std::string> RoomPicture(const TileMapLayer& layer)
{
    const char* const digits = "0123456789abcdefghijklmnopqrstuv";
    std::vector<std::string> rows;
    for (int32_t y = 0; y < layer.height; ++y) {
        std::string& row = rows.emplace_back();
        for (int32_t x = 0; x < layer.width; ++x)
            row += digits[TileCell::RoomIndexOf(layer.GetCellWord({x, y}))];
    }
    return rows;
}

} // namespace vek::test
