#pragma once

#include "game/visual/TextureRef.h"

#include <cstdint>
#include <vector>

namespace vek {

class TextureHandler;
class Tileset;

// The texture coordinates of one tile set's tiles and ladder pieces, shared by every layer that uses it.
// A tile whose texture did not load has an empty texture.
struct TileCoordinateList
{
    std::vector<TextureRef> tiles;
    // "ladder_end_01", "ladder_end_02", ... up to the first number the set lacks.
    std::vector<TextureRef> ladderEnds;
    TextureRef ladderPlatform;
    // Numbered like the ends, or the one "ladder_mid" when none is numbered.
    std::vector<TextureRef> ladderMids;
    TextureRef ladderBottom;
    // The tile "solid", -1 without one.
    int32_t solidTile = -1;

    static TileCoordinateList Build(const Tileset& tileset, TextureHandler& textures);
};

} // namespace vek
