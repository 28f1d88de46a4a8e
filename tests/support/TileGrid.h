#pragma once

#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/levels/Tileset.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vek::test {

// A tile set with one tile per character of a grid picture:
// '.' empty, '#' wall, '_' floor, 'H' ladder, '/' floor up, '\' floor down, '^' ceiling up, 'v' ceiling down,
// 'o' hole, 'D' door (closed: its object covers the cell).
inline std::shared_ptr<Tileset> GridTileset()
{
    return std::make_shared<Tileset>("Tilesets/grid.xml", R"(<Tileset><TileSize>120 60</TileSize><Tiles>
        <Tile Name="wall" Solid="true"/>
        <Tile Name="floor" Solid="true"/>
        <Tile Name="ladder" Special="ladder"/>
        <Tile Name="floor_up" Slope="FloorUp" Solid="true"/>
        <Tile Name="floor_down" Slope="FloorDown" Solid="true"/>
        <Tile Name="ceiling_up" Slope="CeilingUp" Solid="true"/>
        <Tile Name="ceiling_down" Slope="CeilingDown" Solid="true"/>
        <Tile Name="hole" Special="hole"/>
        <Tile Name="door"/>
        </Tiles></Tileset>)");
}

// The cell word the generator's tile copy gives a grid character.
inline uint32_t GridCellWord(const Tileset& tileset, char symbol)
{
    const char* names[] = {"wall", "floor", "ladder", "floor_up", "floor_down", "ceiling_up", "ceiling_down",
                           "hole", "door"};
    const std::string symbols = "#_H/\\^voD";
    if (symbol == '.')
        return 0;
    const size_t at = symbols.find(symbol);
    if (at == std::string::npos)
        throw std::invalid_argument(std::string("no grid tile for ") + symbol);
    int32_t index = 0;
    tileset.FindTile(const_string_ref(names[at]), index);
    const Tileset::Tile& tile = tileset.GetTiles()[size_t(index)];
    uint32_t word = uint32_t(index) | TileCell::SlopeBits(tile.slope);
    if (tile.solid)
        word |= TileCell::kSolid | TileCell::kStopsProjectiles;
    if (tile.special == Tileset::SpecialType::Ladder)
        word |= TileCell::kLadder;
    if (tile.special == Tileset::SpecialType::Hole)
        word |= TileCell::kHoleOrNoFog;
    if (symbol == 'D')
        word |= TileCell::kInactiveObject;
    return word;
}

// A depth-0 layer whose cells are the rows' characters, row 0 on top; every row as long as the first.
inline std::shared_ptr<TileMapLayer> GridLayer(const std::vector<std::string>& rows,
                                               std::shared_ptr<Tileset> tileset = GridTileset())
{
    auto layer = std::make_shared<TileMapLayer>();
    layer->height = int32_t(rows.size());
    layer->width = rows.empty() ? 0 : int32_t(rows[0].size());
    for (const std::string& row : rows) {
        if (int32_t(row.size()) != layer->width)
            throw std::invalid_argument("grid rows differ in length");
        for (char symbol : row)
            layer->cells.push_back(GridCellWord(*tileset, symbol));
    }
    layer->tileset = std::move(tileset);
    return layer;
}

} // namespace vek::test
