#pragma once

#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"

namespace vek {

class TileMap;
class World;
struct TileMapLayer;

// The fog of war over one ship's cells: the reveal spreads from cell to cell through the map's queue
// until a cell of the map's reveal-stop mask (the outside, walls, closed doors, cells already revealed).
// Cells are map-local; a ship without foreground cells has no fog.
class ShipFog
{
public:
    explicit ShipFog(TileMap& map);

    // Reveals the cell unless it stops the reveal, and queues its neighbours.
    void RevealAt(iVector2 cell);
    // Reveals queued cells next to a revealed one, until the queue is empty; true when any was. Beyond the
    // hull a neighbour is the cell of the ship docked there, so an open boarding door lets the reveal across.
    bool Spread(const World& world);
    // A door over the cells opened or closed: an open one lets the reveal in.
    void SetDoorCells(const iRect& cells, bool open);
    // Rooms with fog take it back, and so do their standing places.
    void Reset();

private:
    bool Stops(iVector2 cell) const;
    bool IsRevealed(iVector2 cell, const World& world) const;
    uint32_t& Cell(iVector2 cell);
    void Queue(iVector2 cell);
    void QueueNeighbours(iVector2 cell);

    TileMap& m_map;
    TileMapLayer* m_layer = nullptr;
};

} // namespace vek
