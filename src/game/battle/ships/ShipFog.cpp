/*
 * Lifts and restores fog by setting and clearing one bit in the foreground cell words. RevealAt
 * and SetDoorCells put cells into the map's queue, and Spread works the queue off. The queue and
 * the words live in the map, so a ShipFog holds no state of its own and can be made anew for each
 * call. Reset also puts the fog flag back on standing nodes; after a reveal the caller has to let
 * ShipClassifier::UpdateFog clear it.
 */
#include "game/battle/ships/ShipFog.h"

#include "game/battle/ships/NodeKind.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/world/World.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>

namespace vek {

// Without a usable foreground layer m_layer stays null. The public methods test for that first;
// the private helpers rely on it being set.
ShipFog::ShipFog(TileMap& map) : m_map(map)
{
    if (map.foregroundLayerIndex < 0 || size_t(map.foregroundLayerIndex) >= map.layers.size())
        return;
    TileMapLayer* layer = map.layers[size_t(map.foregroundLayerIndex)].get();
    if (layer && !layer->cells.empty())
        m_layer = layer;
}

uint32_t& ShipFog::Cell(iVector2 cell)
{
    return m_layer->cells[size_t(cell.x) + size_t(cell.y) * size_t(m_layer->width)];
}

bool ShipFog::Stops(iVector2 cell) const
{
    // Cells outside the layer count as stops, which keeps the unchecked index in Cell within range
    // for all queued cells.
    return !m_layer->Contains(cell) || (m_layer->GetCellWord(cell) & m_map.noFogExclusionMask) != 0;
}

bool ShipFog::IsRevealed(iVector2 cell, const World& world) const
{
    const bool inside = m_layer->Contains(cell) && (m_layer->GetCellWord(cell) & TileCell::kOutsideHull) == 0;
    const uint32_t word =
        inside ? m_layer->GetCellWord(cell) : world.GetTileFlagsAt(cell + m_map.GetTilePosition(), 0);
    return (word & TileCell::kHoleOrNoFog) != 0;
}

void ShipFog::Queue(iVector2 cell)
{
    if (!Stops(cell))
        m_map.tileUpdates.push_back(cell);
}

void ShipFog::QueueNeighbours(iVector2 cell)
{
    Queue(cell + iVector2(0, -1));
    Queue(cell + iVector2(-1, 0));
    Queue(cell + iVector2(1, 0));
    Queue(cell + iVector2(0, 1));
}

void ShipFog::RevealAt(iVector2 cell)
{
    // The caller offers an actor's cell to every ship, so a cell outside this one is ordinary
    // input.
    if (!m_layer || Stops(cell))
        return;
    uint32_t& word = Cell(cell);
    m_map.minimapDirty = m_map.minimapDirty || (word & TileCell::kHoleOrNoFog) == 0;
    word |= TileCell::kHoleOrNoFog;
    QueueNeighbours(cell);
}

bool ShipFog::Spread(const World& world)
{
    if (!m_layer) {
        // Dropped, so that the queue cannot grow on a ship that has no cells to reveal.
        m_map.tileUpdates.clear();
        return false;
    }
    bool revealed = false;
    while (!m_map.tileUpdates.empty()) {
        const iVector2 cell = m_map.tileUpdates.back();
        m_map.tileUpdates.pop_back();
        // Queued before a neighbour revealed it, or a wall set meanwhile: each cell spreads once.
        if (Stops(cell))
            continue;
        // A cell without a revealed neighbour is dropped, not kept. If a neighbour on this ship is
        // revealed later, QueueNeighbours brings it back, so the order of the queue does not
        // matter there.
        if (!IsRevealed(cell + iVector2(0, -1), world) && !IsRevealed(cell + iVector2(-1, 0), world) &&
            !IsRevealed(cell + iVector2(1, 0), world) && !IsRevealed(cell + iVector2(0, 1), world))
            continue;
        // The bit has to be part of the reveal-stop mask: it makes Stops reject the cell from now
        // on, and without that neighbours would queue each other for ever.
        Cell(cell) |= TileCell::kHoleOrNoFog;
        QueueNeighbours(cell);
        revealed = true;
    }
    m_map.minimapDirty = m_map.minimapDirty || revealed;
    return revealed;
}

void ShipFog::SetDoorCells(const iRect& cells, bool open)
{
    if (!m_layer)
        return;
    // Cut to the layer, since a door may reach over its border: x = -1 with a width of 3 leaves
    // columns 0 and 1.
    const int32_t left = std::max(cells.x, 0);
    const int32_t top = std::max(cells.y, 0);
    const int32_t right = std::min(cells.x + cells.width, m_layer->width);
    const int32_t bottom = std::min(cells.y + cells.height, m_layer->height);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            if (!open) {
                // Closing a door only bars later reveals; what was revealed behind it stays so.
                Cell({x, y}) |= TileCell::kInactiveObject;
                continue;
            }
            // Cleared before queueing, as Queue would refuse a cell that still counts as a closed
            // door.
            Cell({x, y}) &= ~TileCell::kInactiveObject;
            Queue({x, y});
        }
    }
}

void ShipFog::Reset()
{
    if (!m_layer)
        return;
    // Room 0 is left out and keeps its cells as they are.
    for (size_t index = 1; index < m_map.rooms.size(); ++index) {
        const RoomInfo& room = m_map.rooms[index];
        if (room.noFogOfWar || room.height <= 0)
            continue;
        for (int32_t y = room.y; y < room.y + room.height; ++y) {
            for (int32_t x = room.x; x < room.x + room.width; ++x) {
                // A room's rectangle can hold cells of another room, so the index in the cell's
                // word decides.
                if (!m_layer->Contains({x, y}) || TileCell::RoomIndexOf(Cell({x, y})) != index)
                    continue;
                Cell({x, y}) &= ~TileCell::kHoleOrNoFog;
                m_map.minimapDirty = true;
                GraphNode* node = m_map.GetCell({x, y});
                if (node && NodeKind::IsStanding(node->kindBits))
                    node->blockingFlags |= kPathBlockFogOfWar;
            }
        }
    }
}

} // namespace vek
