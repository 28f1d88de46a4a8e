#pragma once

#include "game/visual/tiles/HullVisual.h"
#include "game/visual/tiles/TileLayerVisual.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vek {

class TileMap;
class Visualizer;

// One ship's prebuilt geometry, kept by the visualizer per tile map for the entity's lifetime. Layers
// point back at it, so it stays where it was made.
struct TileMapVisual
{
    // Slots whose offset the light overlay adds; 0 means none.
    static constexpr int32_t kSlotCount = 8;

    TileMapVisual(TileMap& map, int32_t visualSlot);
    TileMapVisual(const TileMapVisual&) = delete;
    TileMapVisual& operator=(const TileMapVisual&) = delete;

    // Stored in the visualizer under the map's id, with the layers, their coordinates and the lowest free
    // slot; an id already there keeps its visual.
    static TileMapVisual& Create(Visualizer& visualizer, TileMap& map);
    // The tile spans, the ladders and their trees of every layer, made anew.
    static void Rebuild(Visualizer& visualizer, TileMapVisual& visual);
    // The hull's border quads and front decals into the visualizer's light batch, between its begin and end.
    static void DrawHull(Visualizer& visualizer, const TileMapVisual& visual);
    // The lowest of 1 to 7 none of used holds; 1, logged, when all are taken.
    static int32_t PickSlot(const std::vector<int32_t>& used);

    // Not owned.
    TileMap* tileMap;
    // Same order and index as the map's layers.
    std::vector<TileLayerVisual> layers;
    // Empty until the hull is built.
    HullVisual hull;
    // The global generator's state before the hull was built; seeded is set once it has been.
    std::array<uint32_t, 2> hullSeed{};
    bool seeded = false;
    int32_t slot;
};

} // namespace vek
