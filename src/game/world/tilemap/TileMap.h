#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/math/iVector2Hash.h"
#include "game/world/entities/Entity.h"
#include "game/world/levels/Patchset.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/CrewPosition.h"
#include "game/world/tilemap/RoomInfo.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/tilemap/TileMapZone.h"
#include "game/world/tilemap/TileTrace.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vek {

class HullDefinition;
class ScriptSystem;

enum class DockingState : int32_t
{
    DockingIn = 0,
    Docked = 1,
    Undocking = 2,
};

constexpr uint32_t kDockingStateCount = 3;

// One ship of a battle: its tile layers, rooms, zones, the generator's markers, docking and walk graph.
// Positions are pixels, tiles are 120 x 60 pixels; "map-local" tiles count from the map entity's tile.
// Main thread only once the battle runs.
class TileMap : public Entity
{
public:
    // A level-script entity of a placed patch, with the placement of its source layer; not saved.
    struct ScriptEntity
    {
        // Owned by the patch layer that a source layer of this map holds.
        const Patchset::ScriptEntity* entity = nullptr;
        fpVector2 offset;
        int32_t roomNumber = 0;
        int32_t entityId = 0;
    };

    explicit TileMap(Random& random);

    // In the order the generator added them.
    std::vector<std::shared_ptr<TileMapLayer>> layers;
    // The layer carrying collision, rooms and paths; -1 until the generator picks one.
    int32_t foregroundLayerIndex = -1;
    // May be null.
    std::shared_ptr<ScriptSystem> scriptSystem;
    float dockingTimeLeft = 0.0f;
    float dockingDuration = 0.0f;
    DockingState dockingState = DockingState::DockingIn;
    fpVector2 startPosition;
    fpVector2 dockedPosition;
    int32_t dockingMark = 0;
    bool undock = false;
    fpVector2 currentPosition;
    // (0, 0) when the ship has no exit marker.
    iVector2 exitTile{-1, -1};
    // (0, 0) for the player's ship, (1, 0) for any other.
    iVector2 dockSide;
    fpVector2 playerStart{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    std::vector<ScriptEntity> scriptEntities;
    // Not saved.
    std::vector<iVector2> tileUpdates;
    // Marker name to the id of the entity spawned for it.
    std::map<std::string, int32_t> objectiveZones;
    // Room 0 is the default room covering the whole foreground layer.
    std::vector<RoomInfo> rooms;
    std::vector<TileMapZone> zones;
    std::vector<uint32_t> values;
    // Not saved.
    std::unordered_set<iVector2> doorTiles;
    // Not saved.
    fpVector2 patchOrigin;
    // Cells holding any of these bits keep their fog in rooms without fog of war.
    uint32_t noFogExclusionMask = 0x06030000;
    std::shared_ptr<const HullDefinition> hull;
    int32_t nextShopIndex = 0;
    int32_t highestSpawnPriority = std::numeric_limits<int32_t>::min();
    std::vector<CrewPosition> crewPositions;
    // Set when the map is made and when its fog changes, so that the minimap paints the ship again; not
    // saved.
    bool minimapDirty = true;

    // Null while no foreground layer is set.
    const TileMapLayer* GetForegroundLayer() const;
    Graph& GetGraph() { return m_graph; }
    const Graph& GetGraph() const { return m_graph; }

    // A fresh graph of cleared nodes, one per foreground cell; edges into the old one are gone.
    void InitGraph();

    // Graph nodes; null outside the foreground grid.
    GraphNode* GetCell(iVector2 localTile);
    GraphNode* GetCellAt(iVector2 worldTile);
    GraphNode* GetCellAtPosition(fpVector2 position);
    fpVector2 TileToWorld(iVector2 localTile) const;

    // TileCell::kOutsideLayer outside the foreground layer.
    uint32_t GetCellWord(iVector2 worldTile) const;
    // 0 outside the foreground layer.
    uint32_t GetRoomIndex(iVector2 worldTile) const;
    // Room 0 for an index past the rooms; null while there are none.
    const RoomInfo* GetRoomAt(iVector2 worldTile) const;

    // The first standing node at or below the tile (Graph::FindStandingNode).
    GraphNode* QueryCellsAt(iVector2 worldTile, int32_t flags, int32_t rowLimit);
    // Whether a rectangle in pixels meets a foreground cell holding a bit of mask.
    bool TestRect(const fpRect& rectangle, uint32_t mask, bool exactSlopes) const;
    // A ray in pixels against the foreground cells; with a unit direction the length is in pixels. The
    // result's point is in pixels, its cell map-local.
    bool TraceSegment(fpVector2 start, fpVector2 direction, uint32_t mask, TraceResult& result,
                      float length) const;

    void Save(OutputArchive& out) const override;
    // A failed load leaves the map partly read; the caller drops it.
    void Load(InputArchive& in) override;

private:
    Graph m_graph;
};

} // namespace vek
