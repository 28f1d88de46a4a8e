/*
 * Answers questions about a ship's tiles by turning world tiles or pixels into local coordinates
 * and passing them on: cell words and room numbers come from the foreground layer, nodes from the
 * walk graph. The graph takes its size from the foreground layer, so InitGraph has to run once
 * that layer is picked or resized and before nodes are asked for. Load does so itself as its last
 * step, because the graph is not in the record. Save and Load must handle the same fields in the
 * same order.
 */
#include "game/world/tilemap/TileMap.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/script/ScriptSystem.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/WorldUnits.h"

#include <cstdint>
#include <limits>
#include <unordered_set>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;
constexpr fpVector2 kTileSize{float(kTileWidth), float(kTileHeight)};

fpVector2 InTiles(fpVector2 pixels)
{
    return {pixels.x / kTileSize.x, pixels.y / kTileSize.y};
}

// worldTile - origin - offset without overflow: saves may place a map or a layer anywhere, and a difference
// past the 32-bit range lies outside every grid.
iVector2 LocalTile(iVector2 worldTile, iVector2 origin, iVector2 offset = {})
{
    // Tile -2000000000 with origin 2000000000 gives -4000000000 in 64 bits and so -1, where a
    // 32-bit wrap would give 294967296, which looks like a real column. Every negative result also
    // becomes -1, which TileMapLayer::Contains refuses.
    const auto axis = [](int32_t tile, int32_t from, int32_t by) {
        const int64_t local = int64_t(tile) - int64_t(from) - int64_t(by);
        return local < 0 || local > std::numeric_limits<int32_t>::max() ? -1 : int32_t(local);
    };
    return {axis(worldTile.x, origin.x, offset.x), axis(worldTile.y, origin.y, offset.y)};
}

// Turns a member Save into a plain function that the archive takes as a callback, for shared
// objects and vector elements alike.
template <class Record> void SaveRecord(OutputArchive& out, const Record& record)
{
    record.Save(out);
}

template <class Record> void LoadRecord(InputArchive& in, Record& record)
{
    record.Load(in);
}

// Room bits refer to the map's rooms and tile bits to the layer's tile set; the cells are trusted as written
// otherwise.
void CheckCells(const TileMapLayer& layer, size_t roomCount)
{
    // Without a tile set there is no tile count to compare with, and TileMapLayer::Load gives such
    // a layer no cells.
    if (!layer.tileset)
        return;
    const size_t tileCount = layer.tileset->GetTiles().size();
    // With 3 rooms and 200 tiles, 0x1005 passes as room 2, tile 5, while 0x1805 names room 3 and
    // is refused. With no rooms at all, any cell fails, since even room 0 is then past the end.
    for (uint32_t cell : layer.cells)
        InputArchive::Check(TileCell::RoomIndexOf(cell) < roomCount &&
                                (cell & TileCell::kTileIndexMask) < tileCount,
                            "Invalid tile map cell");
}

} // namespace

TileMap::TileMap(Random& random) : Entity(EntityType::TileMap, random), m_graph(this) {}

const TileMapLayer* TileMap::GetForegroundLayer() const
{
    if (foregroundLayerIndex < 0 || size_t(foregroundLayerIndex) >= layers.size())
        return nullptr;
    // The pointer is borrowed: the layer stays owned by the layers vector.
    return layers[size_t(foregroundLayerIndex)].get();
}

void TileMap::InitGraph()
{
    const TileMapLayer* foreground = GetForegroundLayer();
    if (foreground)
        m_graph.Init(foreground->width, foreground->height);
    else
        m_graph.Init(0, 0);
}

GraphNode* TileMap::GetCell(iVector2 localTile)
{
    return m_graph.GetNode(localTile);
}

GraphNode* TileMap::GetCellAt(iVector2 worldTile)
{
    return GetCell(LocalTile(worldTile, GetTilePosition()));
}

GraphNode* TileMap::GetCellAtPosition(fpVector2 position)
{
    // With the body at (1000, 500), position (1250, 590) is (250, 90) pixels in, or about (2.08,
    // 1.5) tiles, so cell (2, 1).
    const fpVector2 local = InTiles(position - Body.GetPosition());
    return GetCell(iVector2(FloorToTile(local.x), FloorToTile(local.y)));
}

fpVector2 TileMap::TileToWorld(iVector2 localTile) const
{
    // Gives the tile's top-left corner: with the body at (1000, 500), tile (2, 1) lies at (1240,
    // 560).
    return Body.GetPosition() + fpVector2(localTile) * kTileSize;
}

uint32_t TileMap::GetCellWord(iVector2 worldTile) const
{
    const TileMapLayer* foreground = GetForegroundLayer();
    if (!foreground)
        return TileCell::kOutsideLayer;
    // The layer's grid may start away from the map's own tile: with the map at column 10 and a
    // layer offset of 3, world column 15 is layer column 2.
    return foreground->GetCellWord(LocalTile(worldTile, GetTilePosition(), foreground->tileOffset));
}

uint32_t TileMap::GetRoomIndex(iVector2 worldTile) const
{
    const TileMapLayer* foreground = GetForegroundLayer();
    if (!foreground)
        return 0;
    return foreground->GetRoomIndex(LocalTile(worldTile, GetTilePosition(), foreground->tileOffset));
}

const RoomInfo* TileMap::GetRoomAt(iVector2 worldTile) const
{
    if (rooms.empty())
        return nullptr;
    // A tile outside the layer yields index 0 and so the default room; a non-null result does not
    // prove that the tile is on the ship.
    const uint32_t index = GetRoomIndex(worldTile);
    return &rooms[index < rooms.size() ? index : 0];
}

GraphNode* TileMap::QueryCellsAt(iVector2 worldTile, int32_t flags, int32_t rowLimit)
{
    return m_graph.FindStandingNode(LocalTile(worldTile, GetTilePosition()), flags, rowLimit);
}

bool TileMap::TestRect(const fpRect& rectangle, uint32_t mask, bool exactSlopes) const
{
    const TileMapLayer* foreground = GetForegroundLayer();
    if (!foreground)
        return false;
    const fpVector2 corner = InTiles(fpVector2(rectangle.x, rectangle.y) - Body.GetPosition());
    // A size is a length, so it is scaled but not shifted by the body's position.
    const fpVector2 size = InTiles(fpVector2(rectangle.width, rectangle.height));
    return foreground->OverlapsCells(corner.x, corner.y, size.x, size.y, mask, exactSlopes);
}

bool TileMap::TraceSegment(fpVector2 start, fpVector2 direction, uint32_t mask, TraceResult& result,
                           float length) const
{
    const TileMapLayer* foreground = GetForegroundLayer();
    if (!foreground)
        return false;
    const fpVector2 origin = Body.GetPosition();
    // Start and direction are scaled alike, so the distance along the ray keeps its meaning and
    // length passes unchanged: direction (1, 0) becomes (1/120, 0), and a length of 240 still
    // covers two tiles. A miss leaves result untouched.
    if (!TraceLayerCells(*foreground, InTiles(start - origin), InTiles(direction), mask, result, length))
        return false;
    result.point = result.point * kTileSize + origin;
    return true;
}

void TileMap::Save(OutputArchive& out) const
{
    Entity::Save(out);
    out.WriteVarint(kRecordVersion);
    out.WriteVector(layers, [](OutputArchive& archive, const std::shared_ptr<TileMapLayer>& layer) {
        archive.WriteShared(layer, SaveRecord<TileMapLayer>);
    });
    out.WriteRaw(foregroundLayerIndex);
    out.WriteShared(scriptSystem, SaveRecord<ScriptSystem>);
    out.WriteRaw(dockingTimeLeft);
    out.WriteRaw(dockingDuration);
    // One byte is enough for the three states, although the enumeration is 32 bits wide; Load
    // reads a single byte to match.
    out.WriteByte(uint8_t(dockingState));
    out.WriteRaw(startPosition);
    out.WriteRaw(dockedPosition);
    out.WriteRaw(dockingMark);
    out.WriteBool(undock);
    out.WriteRaw(currentPosition);
    out.WriteRaw(exitTile);
    out.WriteRaw(dockSide);
    out.WriteRaw(playerStart);
    out.WriteMap(
        objectiveZones, [](OutputArchive& archive, const std::string& name) { archive.WriteString(name); },
        [](OutputArchive& archive, int32_t id) { archive.WriteRaw(id); });
    out.WriteVector(rooms, SaveRecord<RoomInfo>);
    out.WriteVector(zones, SaveRecord<TileMapZone>);
    out.WritePodVector(values);
    out.WriteRaw(noFogExclusionMask);
    out.WriteRaw(nextShopIndex);
    out.WriteRaw(highestSpawnPriority);
    out.WriteVector(crewPositions, SaveRecord<CrewPosition>);
    // Only the name is stored. Load looks the definition up by it, so renaming a hull definition
    // makes older saves that use it fail.
    out.WriteString(hull ? hull->GetName().view() : std::string_view(""));
}

void TileMap::Load(InputArchive& in)
{
    Entity::Load(in);
    in.ReadVersion(kRecordVersion);
    in.ReadVector(layers, [](InputArchive& archive, std::shared_ptr<TileMapLayer>& layer) {
        archive.ReadShared(layer, LoadRecord<TileMapLayer>);
    });
    in.ReadRaw32(foregroundLayerIndex);
    in.ReadShared(scriptSystem, LoadRecord<ScriptSystem>);
    in.ReadRaw32(dockingTimeLeft);
    in.ReadRaw32(dockingDuration);
    // Kept as a raw byte until it is checked below, so that dockingState never holds an unknown
    // state.
    const uint8_t docking = in.ReadByte();
    in.ReadRaw64(startPosition);
    in.ReadRaw64(dockedPosition);
    in.ReadRaw32(dockingMark);
    undock = in.ReadBool();
    in.ReadRaw64(currentPosition);
    in.ReadRaw64(exitTile);
    in.ReadRaw64(dockSide);
    in.ReadRaw64(playerStart);
    in.ReadMap(
        objectiveZones, [](InputArchive& archive) { return archive.ReadString(); },
        [](InputArchive& archive) { return archive.ReadInt32(); });
    in.ReadVector(rooms, LoadRecord<RoomInfo>);
    in.ReadVector(zones, LoadRecord<TileMapZone>);
    in.ReadPodVector(values);
    in.ReadRaw32(noFogExclusionMask);
    in.ReadRaw32(nextShopIndex);
    in.ReadRaw32(highestSpawnPriority);
    in.ReadVector(crewPositions, LoadRecord<CrewPosition>);
    hull = HullDefinition::Find(in.ReadString());

    InputArchive::Check(hull != nullptr, "Invalid hull definition");
    // The order of these checks matters: the index must be in range and every layer non-null
    // before the foreground layer is dereferenced for its cells.
    InputArchive::Check(foregroundLayerIndex >= 0 && size_t(foregroundLayerIndex) < layers.size(),
                        "Invalid tile map foreground layer index");
    for (const auto& layer : layers)
        InputArchive::Check(layer != nullptr, "Invalid tile map layer");
    // A foreground layer without a tile set or with a zero side has no cells and is refused, so
    // the graph built below has at least one node.
    InputArchive::Check(!GetForegroundLayer()->cells.empty(), "Invalid tile map foreground layer index");
    InputArchive::Check(docking < kDockingStateCount, "Invalid DockingState");
    dockingState = DockingState(docking);
    // A save may name one layer many times; its cells are checked once.
    std::unordered_set<const TileMapLayer*> checked;
    // This has to wait until both layers and rooms are read, as the cells are compared with the
    // room count.
    for (const auto& layer : layers)
        if (checked.insert(layer.get()).second)
            CheckCells(*layer, rooms.size());
    // The nodes start out cleared; links between them are not restored here and have to be built
    // again.
    InitGraph();
}

} // namespace vek
