/*
 * Turns a ship's foreground tile layer into the node kinds of its walk graph and into fog marks.
 * MarkExterior floods the layer from its border and flags cells; ClassifyNodes reads those flags,
 * so it comes after. AddLadder and MarkNoFlyZone then adjust the kinds, ladders first, because a
 * ladder top is recognised by plain air. UpdateFog comes last and lifts the fog flag that Register
 * put on standing nodes. The steps share the layer's cell words and the graph's nodes, and do
 * nothing when the constructor found no usable layer.
 */
#include "game/battle/ships/ShipClassifier.h"

#include "game/battle/ships/NodeKind.h"
#include "game/battle/ships/ShipDebugOverlays.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/world/levels/Tileset.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <utility>
#include <vector>

namespace vek {
namespace {

// A level's misplaced ladder stays marked long after the ship is built.
constexpr float kBadLadderSeconds = 1000.0f;
// The slope shape sits in the top three bits of the 32-bit word: 0xE0000000 >> 29 is 7, a floor-up
// slope.
constexpr uint32_t kSlopeShift = 29;
constexpr uint32_t kShapeFloorUp = 7;
constexpr uint32_t kShapeFloorDown = 3;
// Slope shape and stops-projectiles: a solid tile with none of them may still carry a slope's far side.
constexpr uint32_t kPlainSolidTest = TileCell::kSlopeMask | TileCell::kStopsProjectiles;

uint32_t SlopeShape(uint32_t word)
{
    return word >> kSlopeShift;
}

} // namespace

ShipClassifier::ShipClassifier(TileMap& map, IGraphMap& world) : m_map(map), m_world(world)
{
    if (map.foregroundLayerIndex < 0 || size_t(map.foregroundLayerIndex) >= map.layers.size())
        return;
    TileMapLayer* layer = map.layers[size_t(map.foregroundLayerIndex)].get();
    const Graph& graph = map.GetGraph();
    // Cells and nodes are addressed with the same x and y, so a graph of another size than the
    // layer cannot be used.
    if (!layer || layer->cells.empty() || !layer->tileset || graph.GetWidth() != layer->width ||
        graph.GetHeight() != layer->height)
        return;
    m_layer = layer;
    m_tileset = layer->tileset.get();
}

uint32_t ShipClassifier::Word(int32_t x, int32_t y) const
{
    return m_layer->GetCellWord(iVector2(x, y));
}

// Rows lie one after another: in a layer 10 wide, (3, 2) is index 23. Nothing checks the range, so
// callers must stay inside the layer; Word is the one to use for neighbours past the edge.
uint32_t& ShipClassifier::Cell(int32_t x, int32_t y)
{
    return m_layer->cells[size_t(x) + size_t(y) * size_t(m_layer->width)];
}

bool ShipClassifier::IsTileSolid(uint32_t word) const
{
    // Tested before masking, as the marker's low bits would otherwise be taken for a tile index.
    if (word == TileCell::kOutsideLayer)
        return false;
    const size_t index = word & TileCell::kTileIndexMask;
    return index < m_tileset->GetTiles().size() && m_tileset->GetTiles()[index].solid;
}

bool ShipClassifier::IsTileHole(uint32_t word) const
{
    const size_t index = word & TileCell::kTileIndexMask;
    return index < m_tileset->GetTiles().size() &&
           m_tileset->GetTiles()[index].special == Tileset::SpecialType::Hole;
}

// Off the map this gives the shared scratch node, so callers can write without a null check. What
// is read from it describes no real cell.
GraphNode& ShipClassifier::Node(int32_t x, int32_t y)
{
    GraphNode* node = m_map.GetCell(iVector2(x, y));
    return node ? *node : m_none;
}

int32_t ShipClassifier::KindOf(int32_t x, int32_t y) const
{
    const GraphNode* node = m_map.GetGraph().GetNode(iVector2(x, y));
    return node ? node->kindBits : 0;
}

void ShipClassifier::MarkExterior()
{
    if (!IsReady())
        return;
    const int32_t width = m_layer->width;
    const int32_t height = m_layer->height;
    std::vector<iVector2> stack;
    const auto flood = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        // A marked cell must count as blocking too: the flood ends only if kBlocksOutside covers
        // the kOutsideHull bit set below, since nothing else keeps a cell from being pushed again.
        uint32_t& cell = Cell(x, y);
        if ((cell & TileCell::kBlocksOutside) != 0)
            return;
        cell |= TileCell::kOutsideHull;
        stack.emplace_back(x, y);
    };
    for (int32_t x = 0; x < width; ++x) {
        flood(x, 0);
        flood(x, height - 1);
    }
    for (int32_t y = 1; y + 1 < height; ++y) {
        flood(0, y);
        flood(width - 1, y);
    }
    // Spreads to the four direct neighbours, so the outside does not leak in between two hull
    // cells that touch at a corner.
    while (!stack.empty()) {
        const iVector2 at = stack.back();
        stack.pop_back();
        flood(at.x - 1, at.y);
        flood(at.x + 1, at.y);
        flood(at.x, at.y - 1);
        flood(at.x, at.y + 1);
    }
    for (uint32_t& cell : m_layer->cells)
        if (IsTileHole(cell))
            cell |= TileCell::kHoleOrNoFog;
    for (size_t index = 0; index < m_map.rooms.size(); ++index) {
        const RoomInfo& room = m_map.rooms[index];
        if (!room.noFogOfWar || room.height <= 0)
            continue;
        for (int32_t y = room.y; y < room.y + room.height; ++y) {
            for (int32_t x = room.x; x < room.x + room.width; ++x) {
                // A room's rectangle may reach past the layer, where Cell must not be used.
                if (!m_layer->Contains(iVector2(x, y)))
                    continue;
                uint32_t& cell = Cell(x, y);
                // Rectangles can overlap; the room index in the cell decides which room it belongs
                // to.
                if (TileCell::RoomIndexOf(cell) == index && (cell & m_map.noFogExclusionMask) == 0)
                    cell |= TileCell::kHoleOrNoFog;
            }
        }
    }
}

void ShipClassifier::Register(GraphNode& node)
{
    node.blockingFlags |= kPathBlockFogOfWar;
    node.freeHeight = 0;
    // Counts open tiles upwards, starting with the node's own: a floor with two air tiles and then
    // solid above it gets 3. The kinds of the node and of those above must therefore be set before
    // the call.
    for (iVector2 tile = node.worldTile;; --tile.y) {
        const GraphNode* above = m_world.GetNode(tile);
        if (!above || !NodeKind::IsOpen(above->kindBits))
            break;
        ++node.freeHeight;
    }
}

void ShipClassifier::ClassifyNodes()
{
    if (!IsReady())
        return;
    const iVector2 origin = m_map.GetTilePosition();
    // Cells skipped below keep this 0 and so stay outside the graph.
    for (GraphNode& node : m_map.GetGraph().GetNodes())
        node.kindBits = 0;
    for (int32_t y = 0; y < m_layer->height; ++y) {
        for (int32_t x = 0; x < m_layer->width; ++x) {
            GraphNode& node = Node(x, y);
            node.owner = &m_map;
            node.localTile = iVector2(x, y);
            node.worldTile = node.localTile + origin;
            const uint32_t word = Word(x, y);
            // An empty cell inside the layer takes no part; the cells after it still do.
            if (word == TileCell::kOutsideLayer || (word & TileCell::kOutsideHull) != 0)
                continue;
            node.roomIndex = int32_t(TileCell::RoomIndexOf(word));
            const bool solid = IsTileSolid(word);
            int32_t kind = 0;
            if (solid && SlopeShape(word) == kShapeFloorUp) {
                kind = NodeKind::kSlopeUp;
            } else if (solid && SlopeShape(word) == kShapeFloorDown) {
                kind = NodeKind::kSlopeDown;
            } else if (solid && (word & kPlainSolidTest) == 0) {
                // A plain solid tile can be the upper end of a slope. At (5, 3) it becomes
                // slope-up if (4, 4) has the floor-up shape and (5, 2) is not solid, and
                // slope-down if (6, 4) has the floor-down shape. Floor-up is tested first and wins
                // when both fit.
                const uint32_t downLeft = Word(x - 1, y + 1);
                const uint32_t downRight = Word(x + 1, y + 1);
                const bool openAbove = (Word(x, y - 1) & TileCell::kSolid) == 0;
                if (SlopeShape(downLeft) == kShapeFloorUp && openAbove)
                    kind = NodeKind::kSlopeUp;
                else if (SlopeShape(downRight) == kShapeFloorDown && openAbove)
                    kind = NodeKind::kSlopeDown;
                else
                    kind = NodeKind::kSolid;
            }
            // Adds floor to what the tile already is: a slope over a flat solid tile becomes 0x08
            // | 0x04 = 0x0C, an empty one just 0x04. Air is for tiles that are nothing else. A
            // tile that stops projectiles gets neither, so without a slope it stays 0.
            if ((word & TileCell::kStopsProjectiles) == 0) {
                const uint32_t below = Word(x, y + 1);
                if (below == TileCell::kOutsideLayer)
                    kind |= NodeKind::kFloor;
                else if (kind != NodeKind::kSolid && IsTileSolid(below) &&
                         ((below & TileCell::kSlopeMask) == 0 || (below & TileCell::kSlopeCrossing) != 0))
                    kind |= NodeKind::kFloor;
                else if ((word & TileCell::kFloorSlope) != 0 && (below & TileCell::kLadder) != 0)
                    kind |= NodeKind::kFloor;
                else if (kind == 0)
                    kind = NodeKind::kAir;
            }
            // Stored before Register, whose count begins at this node.
            node.kindBits = kind;
            if (NodeKind::IsStanding(kind))
                Register(node);
        }
    }
}

void ShipClassifier::MakeLadderFloor(int32_t x, int32_t y)
{
    GraphNode& node = Node(x, y);
    // Assigned, not added, so that the air bit goes; a ladder floor is no longer a place to fly
    // through.
    node.kindBits = NodeKind::kFloor;
    node.ladder = true;
    if (m_layer->Contains(iVector2(x, y + 1)))
        Cell(x, y + 1) |= TileCell::kSolid;
    Register(node);
}

// Takes the column at the rectangle's x, whatever its width. With y 4 and height 3 the top is row
// 4, the rungs are rows 5 and 6, and the foot is row 7, just below the rectangle.
void ShipClassifier::AddLadder(const iRect& localTiles)
{
    if (!IsReady() || localTiles.height <= 0)
        return;
    const int32_t x = localTiles.x;
    const int32_t top = localTiles.y;
    GraphNode& foot = Node(x, top + localTiles.height);
    if ((foot.kindBits & NodeKind::kFloor) != 0)
        foot.ladder = true;
    GraphNode& topNode = Node(x, top);
    if (topNode.kindBits == NodeKind::kAir) {
        MakeLadderFloor(x, top);
    } else if ((topNode.kindBits & (NodeKind::kSlopeUp | NodeKind::kSlopeDown)) != 0) {
        // A slope keeps its kind, as it can be stood on already; it needs just the ladder mark and
        // the solid cell below.
        topNode.ladder = true;
        if (m_layer->Contains(iVector2(x, top + 1)))
            Cell(x, top + 1) |= TileCell::kSolid;
    } else {
        const fpVector2 at = m_map.TileToWorld(iVector2(x, top));
        DrawPlacementError({at.x, at.y, float(kTileWidth), float(kTileHeight)}, kBadLadderSeconds);
    }
    for (int32_t y = top + 1; y < top + localTiles.height; ++y) {
        // A rung becomes a floor where one can step sideways: next to a floor, or where a slope's
        // end meets the rung's bottom edge. That is the low end in the same row or the high end
        // one row down. Floors made for a neighbouring ladder count too, so the order of AddLadder
        // calls can matter.
        const bool stepOff =
            (KindOf(x - 1, y) & NodeKind::kFloor) != 0 || (KindOf(x + 1, y) & NodeKind::kFloor) != 0 ||
            (KindOf(x - 1, y) & NodeKind::kSlopeDown) != 0 || (KindOf(x + 1, y) & NodeKind::kSlopeUp) != 0 ||
            (KindOf(x - 1, y + 1) & NodeKind::kSlopeUp) != 0 ||
            (KindOf(x + 1, y + 1) & NodeKind::kSlopeDown) != 0;
        if (stepOff)
            MakeLadderFloor(x, y);
        else
            Node(x, y).blockingFlags |= kNodeBlockNoStepOff;
    }
}

void ShipClassifier::MarkNoFlyZone(iVector2 first, iVector2 end)
{
    if (!IsReady())
        return;
    // The end is exclusive: (2, 3) to (5, 4) covers x 2, 3 and 4 of row 3.
    for (int32_t y = first.y; y < end.y; ++y) {
        for (int32_t x = first.x; x < end.x; ++x) {
            GraphNode* node = m_map.GetCellAt(iVector2(x, y));
            // Swaps 0x20 for 0x40 and leaves floors, slopes and solids alone.
            if (node && (node->kindBits & NodeKind::kAir) != 0)
                node->kindBits = (node->kindBits & ~NodeKind::kAir) | NodeKind::kNoFlyAir;
        }
    }
}

void ShipClassifier::UpdateFog()
{
    if (!IsReady())
        return;
    constexpr uint32_t kClear = TileCell::kOutsideHull | TileCell::kHoleOrNoFog;
    // The cell itself, those above and below, and the two upper diagonals; y grows downwards. One
    // of them being outside the hull, a hole or without fog is enough to lift the node's fog.
    const iVector2 around[] = {{0, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}};
    for (GraphNode& node : m_map.GetGraph().GetNodes()) {
        if (!NodeKind::IsStanding(node.kindBits) || (node.blockingFlags & kPathBlockFogOfWar) == 0)
            continue;
        for (iVector2 offset : around) {
            const uint32_t word = Word(node.localTile.x + offset.x, node.localTile.y + offset.y);
            // The marker for no cell is not a set of flags, so it must be ruled out before its
            // bits are tested.
            if (word != TileCell::kOutsideLayer && (word & kClear) != 0) {
                node.blockingFlags &= ~kPathBlockFogOfWar;
                break;
            }
        }
    }
}

} // namespace vek
