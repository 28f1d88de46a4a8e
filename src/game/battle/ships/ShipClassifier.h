#pragma once

#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"

#include <cstdint>

namespace vek {

class TileMap;
struct TileMapLayer;
class Tileset;

// Gives the nodes of one ship their kinds from its foreground cell words: the outside of the hull, solid
// ground, floors, slopes, air, ladder places and no-fly air, and which standing places lie in fog. A ship
// without foreground cells or tile set is left as it is.
class ShipClassifier
{
public:
    // Headroom is measured through the world's graph, so that it reaches into a docked ship above.
    ShipClassifier(TileMap& map, IGraphMap& world);

    // Floods the outside of the hull in from the layer's border, then reveals holes and the rooms
    // without fog.
    void MarkExterior();
    // Every node's place, room and kind, row by row.
    void ClassifyNodes();
    // A ladder over the map-local column rectangle: its top and the rungs one can step off become floors.
    void AddLadder(const iRect& localTiles);
    // Air in the world-tile rectangle [first, end) becomes no-fly air.
    void MarkNoFlyZone(iVector2 first, iVector2 end);
    // Clears the fog of standing places next to the outside or a revealed cell; never adds fog.
    void UpdateFog();

private:
    bool IsReady() const { return m_layer != nullptr; }
    // TileCell::kOutsideLayer outside the layer.
    uint32_t Word(int32_t x, int32_t y) const;
    uint32_t& Cell(int32_t x, int32_t y);
    bool IsTileSolid(uint32_t word) const;
    bool IsTileHole(uint32_t word) const;
    int32_t KindOf(int32_t x, int32_t y) const;
    // The node at a map-local cell; the shared empty node outside the grid.
    GraphNode& Node(int32_t x, int32_t y);
    // A standing place lies in fog until revealed and knows how many open cells rise above it.
    void Register(GraphNode& node);
    // A ladder place one stands on: the rung below carries it.
    void MakeLadderFloor(int32_t x, int32_t y);

    TileMap& m_map;
    IGraphMap& m_world;
    TileMapLayer* m_layer = nullptr;
    const Tileset* m_tileset = nullptr;
    GraphNode m_none;
};

} // namespace vek
