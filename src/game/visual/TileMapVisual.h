#pragma once

#include <array>
#include <cstdint>

namespace vek {

class TileMap;
class Visualizer;

// One ship's prebuilt geometry, kept by the visualizer per tile map. A stand-in until the tile-map renderer
// lands: it keeps the tile map and the seed its hull was built from, and builds nothing.
struct TileMapVisual
{
    explicit TileMapVisual(TileMap& map) : tileMap(&map) {}

    // The tile spans, the ladders and their trees of every layer.
    static void Rebuild(Visualizer& /*visualizer*/, TileMapVisual& /*visual*/) {}

    // Not owned.
    TileMap* tileMap;
    // The global generator's state before the hull was built; seeded is set once it has been.
    std::array<uint32_t, 2> hullSeed{};
    bool seeded = false;
};

} // namespace vek
