#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"

namespace vek {

class Entity;
class GameObject;
class Simulator;
class TileMap;
class World;
struct UpdateInfo;

// The walk graph over every ship of the battle, in world tiles: each ship's nodes classified from its cell
// words, the edges of all ships linked together so that a search crosses the seam of docked ships, and
// the marks of doors, hatches and enemies on them. The world's path finder searches over it while it
// lives.
class TileMapSimulator : public IGraphMap
{
public:
    TileMapSimulator(Simulator& owner, World& world);
    ~TileMapSimulator() override;

    // The node of the ship whose hull covers the world tile; null where none does.
    GraphNode* GetNode(iVector2 worldTile) override;
    void ResetSearch() override;

    // The node of the cell under the position, in the ship found there.
    GraphNode* FindNodeAtPosition(fpVector2 position);
    // The first standing node at the tile or below it, at most depth tiles down (negative: no limit).
    // Without ladderTops a node with a ladder leading down is passed over.
    GraphNode* FindNodeAtTile(iVector2 worldTile, bool ladderTops, int32_t depth);
    GraphNode* FindNodeAtWorld(fpVector2 position, bool ladderTops, int32_t depth);
    // The node at the entity's tile.
    GraphNode* GetNodeOfEntity(const Entity& entity);
    // The first ladder node in the 19 tiles above; else the node 20 tiles above, or null.
    GraphNode* FindLadderNodeAbove(iVector2 worldTile);
    static fpRect NodeRect(const GraphNode& node);

    // Docking, early in the frame.
    void Update(const UpdateInfo&) {}
    // The fog of war, late in the frame: the crew's cells, then what their reveal reaches.
    void RevealFog();
    // Every room with fog takes it back.
    void ResetFog();

    // Classifies a new ship's nodes, before it has edges.
    void BuildNoFlyZones(TileMap& map);
    void CopyHullToPlayerShip(TileMap&) {}
    // Relinks the nodes of all ships, then marks what every game object blocks.
    void RebuildGraphs();
    // A ship leaving the battle.
    void OnEntityRemoved(TileMap& map);
    // A game object that opened or closed: the cells it covers stop the reveal or let it through.
    void UpdateObjectTiles(GameObject& object);
    // The marks an object puts on the nodes: an enemy actor that blocks paths, or a door or hatch; with a
    // node only that node is marked.
    void SetTilesBlocked(GameObject& object, GraphNode* node);
    // The enemy marks of every actor, when the turn passes to another faction.
    void UpdateActorBlocking();

private:
    GraphNode& NodeOrNone(iVector2 worldTile);
    // The world tiles of the object's box, [x, x + width) by [y, y + height).
    static iRect BoxTiles(const GameObject& object);
    void BlockActorTile(GameObject& actor);
    void BlockDoorTiles(GameObject& door, GraphNode* node);
    void InvalidatePaths();

    Simulator& m_owner;
    World& m_world;
    // Read where no ship covers a tile: every field zero.
    GraphNode m_none;
};

} // namespace vek
