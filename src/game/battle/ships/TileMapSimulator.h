#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"
#include "game/battle/ships/ShipDebugOverlays.h"
#include "game/world/paths/Graph.h"

#include <vector>

namespace vek {

class Door;
class Entity;
class GameObject;
class GameObjectDefinition;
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
    // Process-wide switches of the ships' debug overlays; nothing in the game sets them, a developer's tool
    // may.
    static ShipDebugToggles& GetDebugFlags();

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
    // The world rectangle the node's ladder spans: a ladder node's own and its ladder edges' targets; for
    // any other node its own, the ladder node above it and where that one's ladder leads down.
    fpRect GetLadderRect(GraphNode& node);
    // Where a flying object of the definition hovers over the tile: raised through the open air above it,
    // at most its least flying height, when something to stand on lies at or below the tile.
    iVector2 GetHoverTile(const GameObjectDefinition& definition, iVector2 worldTile);

    // Docking, early in the frame: the travel speed between encounters, ships sliding in and out, the
    // pause in which the docking doors open or close.
    void Update(const UpdateInfo& frame);
    // Starts the first docked ship that may leave on its way out (with `automatic` only one that may go
    // by itself); false when none may.
    bool Undock(bool automatic);
    // Starts that docked ship on its way out, whoever stands on it.
    void UndockShip(TileMap& map);
    // Removes every ship on its way out at once.
    void RemoveUndockingShips();
    // The fog of war, late in the frame: the crew's cells, then what their reveal reaches.
    void RevealFog();
    // Every room with fog takes it back.
    void ResetFog();

    // Classifies a new ship's nodes, before it has edges.
    void BuildNoFlyZones(TileMap& map);
    // Copies the ship's hull onto the player's ship's body, so that what lies on one ship meets the other.
    void CopyHullToPlayerShip(TileMap& map);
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

    float GetShipAcceleration() const { return m_shipAcceleration; }
    float GetShipSpeed() const { return m_shipSpeed; }

private:
    // The travel speed, then the ships sliding in and out.
    void UpdateShips(float dt);
    void UpdateDocking(TileMap& map, float dt, bool pauseEnded);
    // The overlays that are on, over the ships' tiles in the view.
    void DrawDebugOverlays();
    // Whether a crew actor keeps the ship from leaving: one aboard it, or one at the player ship's edge.
    bool IsHeldByCrew(const TileMap& map) const;
    // The doors between docked ships.
    std::vector<Door*> DockingDoors() const;
    void SetDockingDoors(bool open);
    // Jolts the loose bodies and shakes the camera; with a kick the view also jumps.
    void Shake(float strength, bool kick);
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
    float m_shipAcceleration = 0.0f;
    float m_shipSpeed = 0.0f;
};

} // namespace vek
