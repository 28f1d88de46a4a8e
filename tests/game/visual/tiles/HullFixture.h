#pragma once

#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/visual/tiles/HullBuilder.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/HullFolder.h"
#include "../../../support/OutsideMark.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// The process-wide generator the tile maps are made with, for the test's lifetime.
struct GlobalRandom
{
    GlobalRandom() { Random::InitGlobal(1); }
    ~GlobalRandom() { Random::ShutdownGlobal(); }
    GlobalRandom(const GlobalRandom&) = delete;
    GlobalRandom& operator=(const GlobalRandom&) = delete;
};

// The hull pieces in test sizes: a border 128 x 32, caps 64 x 32, corners 64 x 64, steps 128 x 64.
inline std::vector<HullFolder::Piece> HullPieces(int32_t borderWidth = 128, bool caps = true)
{
    std::vector<HullFolder::Piece> pieces = {{"border", borderWidth, 32},
                                             {"corner_in", 64, 64},
                                             {"corner_out", 64, 64},
                                             {"diagonal_sw_ne", 128, 64},
                                             {"diagonal_se_nw", 128, 64},
                                             {"antenna", 48, 24},
                                             {"vent", 32, 48}};
    if (caps)
        pieces.push_back({"border_end", 64, 32});
    return pieces;
}

// A hull of the pieces of HullPieces.
inline std::shared_ptr<HullDefinition> TestHull()
{
    auto hull = std::make_shared<HullDefinition>();
    hull->borderTexture = const_string_ref("Hull/border");
    hull->borderEndTexture = const_string_ref("Hull/border_end");
    hull->cornerInTexture = const_string_ref("Hull/corner_in");
    hull->cornerOutTexture = const_string_ref("Hull/corner_out");
    hull->diagonalSwNeTexture = const_string_ref("Hull/diagonal_sw_ne");
    hull->diagonalSeNwTexture = const_string_ref("Hull/diagonal_se_nw");
    return hull;
}

// A grid ship with its outside marked from the border, wearing the hull.
inline std::unique_ptr<TileMap> HullShip(const std::vector<std::string>& rows,
                                         std::shared_ptr<const HullDefinition> hull = TestHull())
{
    std::unique_ptr<TileMap> map = GridTileMap(rows);
    MarkOutside(*map->layers[0]);
    map->hull = std::move(hull);
    return map;
}

} // namespace vek::test
