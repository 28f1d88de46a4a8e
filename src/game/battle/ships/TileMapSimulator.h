#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"

namespace vek {

class Entity;
class GameObject;
class Simulator;
class TileMap;
class World;
struct UpdateInfo;

// The walk graph over every ship of the battle, in world tiles, and the ships' docking. A stand-in until
// the tile-map rules exist: it answers for the nodes of the ships, gives each node its place and room, and
// builds no edges, docks nothing and reveals no fog. The world's path finder searches over it while it
// lives.
class TileMapSimulator : public IGraphMap
{
public:
    TileMapSimulator(Simulator& owner, World& world);
    ~TileMapSimulator() override;

    // The node of the ship whose hull covers the world tile; null where none does.
    GraphNode* GetNode(iVector2 worldTile) override;
    void ResetSearch() override;
    // The node at the entity's tile.
    GraphNode* GetNodeOfEntity(const Entity& entity);

    // Docking, early in the frame.
    void Update(const UpdateInfo&) {}
    // The fog of war, late in the frame.
    void RevealFog() {}

    // A new ship's nodes, before it has edges.
    void BuildNoFlyZones(TileMap& map);
    void CopyHullToPlayerShip(TileMap&) {}
    void RebuildGraphs() {}
    // A ship leaving the battle.
    void OnEntityRemoved(TileMap&) {}
    // A game object that opened, closed or moved: the cells it covers and the nodes it blocks.
    void UpdateObjectTiles(GameObject&) {}
    void SetTilesBlocked(GameObject&, GraphNode* /*node*/) {}

private:
    World& m_world;
};

} // namespace vek
