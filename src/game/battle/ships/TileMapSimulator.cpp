#include "game/battle/ships/TileMapSimulator.h"

#include "game/world/World.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/tilemap/TileMap.h"

#include <memory>

namespace vek {

TileMapSimulator::TileMapSimulator(Simulator&, World& world) : m_world(world)
{
    m_world.Paths = std::make_shared<PathFinder>(*this);
}

TileMapSimulator::~TileMapSimulator()
{
    // The path finder searches over this graph.
    m_world.Paths.reset();
    m_world.WalkTree.reset();
}

GraphNode* TileMapSimulator::GetNode(iVector2 worldTile)
{
    TileMap* map = m_world.FindTileMapAtTile(worldTile);
    return map ? map->GetCellAt(worldTile) : nullptr;
}

GraphNode* TileMapSimulator::GetNodeOfEntity(const Entity& entity)
{
    return GetNode(entity.GetTilePosition());
}

void TileMapSimulator::ResetSearch()
{
    m_world.Registry.TileMaps.ForEach([](TileMap& map) { map.GetGraph().ResetSearch(); });
}

void TileMapSimulator::BuildNoFlyZones(TileMap& map)
{
    const TileMapLayer* foreground = map.GetForegroundLayer();
    if (!foreground)
        return;
    const iVector2 origin = map.GetTilePosition();
    for (int32_t y = 0; y < map.GetGraph().GetHeight(); ++y) {
        for (int32_t x = 0; x < map.GetGraph().GetWidth(); ++x) {
            GraphNode& node = *map.GetCell(iVector2(x, y));
            node.owner = &map;
            node.localTile = iVector2(x, y);
            node.worldTile = node.localTile + origin;
            node.roomIndex = int32_t(map.GetRoomIndex(node.worldTile));
        }
    }
}

} // namespace vek
