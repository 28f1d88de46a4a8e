// Oil spread where a shot of a "CreateOnEnd" projectile ends.
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/settings/LogHandler.h"
#include "game/battle/Simulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"
#include "game/world/paths/Graph.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathTree.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <memory>
#include <vector>

namespace vek {
namespace {

// Closed doors, kind 4, ladders and air stop the spread.
constexpr int32_t kOilBlocking = 0xA5;
constexpr float kProbeSize = 10.0f;
// Shifting a 32-bit cell word right by 29 leaves its top three bits, a value from 0 to 7.
constexpr uint32_t kSlopeShift = 29;
constexpr uint32_t kFloorFalling = 3;
constexpr uint32_t kFloorRising = 7;

} // namespace

// Checks the type, then either queues the request or spreads the oil at once. An unknown type is
// dropped silently, while an empty one is logged.
void GameObjectSimulator::CreateOnEnd(const_string_ref type, fpVector2 position, int32_t range, bool deferred,
                                      uint32_t kinds)
{
    if (type.empty()) {
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kError, "Invalid CreateOnEndType: ");
        return;
    }
    // The type only gates the request: what spreads is always oil.
    if (!GameObjectDefinition::GetTable().Find(type.view()))
        return;
    // A deferred request only stores its arguments; the start tile is not looked up in this call.
    if (deferred)
        m_pendingOil.push_back({position, range, kinds});
    else
        SpawnOilPatch(position, range, kinds);
}

// Prefers an object of the given kinds near the position and falls back to a graph node. start is
// meaningful only when this returns true.
bool GameObjectSimulator::FindOilStart(fpVector2 position, uint32_t kinds, iVector2& start)
{
    if (kinds != 0) {
        // The list is a member reused between calls, so old results must go first.
        m_nearby.clear();
        m_world.Physics.GetObjectsInRect(
            fpRect(position.x - kProbeSize / 2, position.y - kProbeSize / 2, kProbeSize, kProbeSize), kinds,
            m_nearby);
        // The first object found is taken, with no search for the nearest. Its splat offset
        // applies only if its id is a registered game object.
        if (!m_nearby.empty() && m_nearby.front()) {
            start = m_nearby.front()->GetTilePosition();
            if (const GameObject* object = m_world.Registry.GameObjects.Find(m_nearby.front()->Id))
                start += object->Definition->splatTileOffset;
            return true;
        }
    }
    const GraphNode* node = m_owner.GetTileMapSimulator().FindNodeAtWorld(position, true, 0);
    if (!node)
        return false;
    start = node->worldTile;
    return true;
}

// Collects the tiles reachable from the start within range and puts a patch on each that is not
// excluded. Without path data or a start tile it does nothing.
void GameObjectSimulator::SpawnOilPatch(fpVector2 position, int32_t range, uint32_t kinds)
{
    iVector2 start;
    if (!m_world.Paths || !FindOilStart(position, kinds, start))
        return;
    PathQuery query;
    query.start = start;
    // Start and goal are the same tile because the reach of the tree is used here, not a route.
    query.goal = start;
    query.costLimit = float(range);
    query.blockingMask = kOilBlocking;
    std::vector<iVector2> tiles;
    // If no tree is built, tiles stays empty and the loop is skipped.
    if (const std::shared_ptr<PathTree> tree = m_world.Paths->Build(query))
        tree->CollectReachableTiles(tiles);

    const PhysicsSimulator& physics = m_owner.GetPhysicsSimulator();
    EntitySimulator& entities = m_owner.GetEntitySimulator();
    for (const iVector2 tile : tiles) {
        // Skips tiles that already hold something flammable and tiles directly above a door: for
        // (4, 6) the door is looked for at (4, 7).
        if (physics.QueryTile(tile, kObjectKindFlammable) ||
            physics.QueryTile(tile + iVector2(0, 1), kObjectKindDoor))
            continue;
        const TileMap* map = m_world.FindTileMapAtTile(tile);
        // A tile outside every map counts as flat.
        const uint32_t slope = map ? map->GetCellWord(tile) >> kSlopeShift : 0;
        const bool onSlope = slope == kFloorFalling || slope == kFloorRising;
        // The patch sits at the bottom centre of its tile: tile (2, 3) gives 2.5 tile widths and 4
        // tile heights.
        const fpVector2 at(float(tile.x * kTileWidth + kTileWidth / 2),
                           float(tile.y * kTileHeight + kTileHeight));
        GameObject* patch = entities.SpawnGameObject(onSlope ? "oil_patch_slope" : "oil_patch", at, false);
        // Both slopes share one object type, so the falling one is mirrored by facing left.
        if (patch && slope == kFloorFalling)
            patch->Facing.x = -1.0f;
    }
    // One flush after the loop covers the whole spread.
    entities.FlushPendingAdds();
}

} // namespace vek
