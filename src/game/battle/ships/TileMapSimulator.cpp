/*
 * Joins the graphs of all ships into one that is searched by world tile, and keeps their nodes up
 * to date. BuildNoFlyZones gives one ship's nodes their kinds; RebuildGraphs then joins the nodes
 * of all ships with edges and puts the block flags of doors and actors on them. Later changes of
 * doors, turns and fog touch only flags and drop the paths already found. The path finder is given
 * this object as its graph, so it must not outlive it. Lookups off every ship give null, or the
 * shared empty node m_none where a reference is needed.
 */
#include "game/battle/ships/TileMapSimulator.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/debug/DebugOption.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/battle/ships/ShipClassifier.h"
#include "game/battle/ships/ShipFog.h"
#include "game/battle/ships/ShipTileIndex.h"
#include "game/battle/ships/WalkEdgeBuilder.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Ladder.h"
#include "game/world/entities/ShapeObject.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

namespace vek {
namespace {

// The search for a ladder covers this many tiles above the given one.
constexpr int32_t kLadderSearchTiles = 19;
constexpr float kNoLadderAboveSeconds = 60.0f;
constexpr int32_t kDoorClosed = kPathBlockDoorClosed;
constexpr int32_t kDoorLocked = kPathBlockDoorLocked;
constexpr int32_t kDoorBits = kDoorClosed | kDoorLocked;
constexpr int32_t kEnemy = kPathBlockEnemy;
constexpr std::string_view kNoFlyZoneName = "NoFlyZone";

iVector2 TileOf(fpVector2 position)
{
    return {FloorToTile(position.x / float(kTileWidth)), FloorToTile(position.y / float(kTileHeight))};
}

// An open door blocks nothing, a closed one that is unlocked sets only the closed bit, and a
// locked one sets both. A door that is open ignores its lock.
int32_t DoorBits(bool open, bool unlocked)
{
    return (open ? 0 : kDoorClosed) | (open || unlocked ? 0 : kDoorLocked);
}

// Replaces just the bits in the mask. One set of flags is shared by doors, enemies and fog, so
// opening a door must leave an enemy's bit on the same node alone.
void SetBits(int32_t& flags, int32_t mask, int32_t bits)
{
    flags = (flags & ~mask) | bits;
}

} // namespace

// One set of switches for the whole program, shared by all simulators and kept when one is
// destroyed.
ShipDebugToggles& TileMapSimulator::GetDebugFlags()
{
    static ShipDebugToggles toggles;
    return toggles;
}

TileMapSimulator::TileMapSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    // The names are those of the fields in ShipDebugToggles.
    for (const char* name :
         {"graph", "tiles", "rooms", "doors", "tileRooms", "tilePositions", "tilePathBlock", "crewPositions"})
        DebugOption(DebugOption::kToggle, name, "game debug");
    // Without settings both values stay as the class initialises them.
    if (const SettingsHandler* settings = SettingsHandler::Instance()) {
        m_shipAcceleration = settings->GetFloat("Game.ShipAcceleration");
        m_shipSpeed = settings->GetFloat("Game.ShipSpeed");
    }
    m_world.Paths = std::make_shared<PathFinder>(*this);
}

void TileMapSimulator::DrawDebugOverlays()
{
    const ShipDebugToggles& toggles = GetDebugFlags();
    DebugDraw* draw = GetWorldDebugDraw();
    if (!draw || !toggles.Any())
        return;
    const std::vector<uint32_t>& turn = m_world.TurnActorIds;
    const int32_t index = m_world.SelectedTurnActor;
    // The index may lie outside the turn list, for instance after ResetFog has emptied it; then
    // there is no current actor and the door overlay stays empty.
    const Actor* current =
        index >= 0 && size_t(index) < turn.size() ? m_world.Registry.FindActor(turn[size_t(index)]) : nullptr;
    const std::optional<iVector2> currentTile =
        current ? std::optional<iVector2>(current->GetTilePosition()) : std::nullopt;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (map.RemovalState == 0)
            DrawShipOverlays(m_world.Registry, map, toggles, m_world.ViewRect, currentTile, *draw);
    });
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

// Off the ships every caller gets the same node, so whoever writes to it has to set it back, as
// BlockDoorTiles does.
GraphNode& TileMapSimulator::NodeOrNone(iVector2 worldTile)
{
    GraphNode* node = GetNode(worldTile);
    return node ? *node : m_none;
}

void TileMapSimulator::ResetSearch()
{
    // A path can run through several ships, so the search state of each graph is reset, not only
    // that of the ship it starts on.
    m_world.Registry.TileMaps.ForEach([](TileMap& map) { map.GetGraph().ResetSearch(); });
}

GraphNode* TileMapSimulator::FindNodeAtPosition(fpVector2 position)
{
    TileMap* map = m_world.FindTileMapAtPosition(position);
    return map ? map->GetCellAtPosition(position) : nullptr;
}

GraphNode* TileMapSimulator::FindNodeAtTile(iVector2 worldTile, bool ladderTops, int32_t depth)
{
    TileMap* map = m_world.FindTileMapAtTile(worldTile);
    return map ? map->QueryCellsAt(worldTile, ladderTops ? 1 : 0, depth) : nullptr;
}

GraphNode* TileMapSimulator::FindNodeAtWorld(fpVector2 position, bool ladderTops, int32_t depth)
{
    return FindNodeAtTile(TileOf(position), ladderTops, depth);
}

GraphNode* TileMapSimulator::GetNodeOfEntity(const Entity& entity)
{
    return GetNode(entity.GetTilePosition());
}

// Starts one tile above the given one, so a ladder on that tile itself is not found. The search
// goes by world tile and can pass from one ship into the next. When it fails, the error is shown
// at the given tile, and the result can be null, so callers have to test it.
GraphNode* TileMapSimulator::FindLadderNodeAbove(iVector2 worldTile)
{
    for (int32_t up = 1; up <= kLadderSearchTiles; ++up) {
        GraphNode* node = GetNode(worldTile - iVector2(0, up));
        if (node && node->ladder)
            return node;
    }
    DrawPlacementError({float(worldTile.x * kTileWidth), float(worldTile.y * kTileHeight), float(kTileWidth),
                        float(kTileHeight)},
                       kNoLadderAboveSeconds);
    return GetNode(worldTile - iVector2(0, kLadderSearchTiles + 1));
}

fpRect TileMapSimulator::NodeRect(const GraphNode& node)
{
    // A node without an owner, such as m_none, gets a rectangle at the world's origin.
    const fpVector2 origin = node.owner ? node.owner->TileToWorld(node.localTile) : fpVector2();
    return {origin.x, origin.y, float(kTileWidth), float(kTileHeight)};
}

// A ladder node gives the rectangle around itself and the nodes its ladder edges lead to. From
// another node the nearest ladder above is sought, and the rectangle spans the node, that ladder
// node and the end of its ladder edges that lead down.
fpRect TileMapSimulator::GetLadderRect(GraphNode& node)
{
    fpRect rect = NodeRect(node);
    const auto grow = [&rect](const fpRect& other) {
        // Right and bottom are worked out before x and y change, since the rectangle derives both
        // from its corner and size.
        const float right = std::max(rect.Right(), other.Right());
        const float bottom = std::max(rect.Bottom(), other.Bottom());
        rect.x = std::min(rect.x, other.x);
        rect.y = std::min(rect.y, other.y);
        rect.width = right - rect.x;
        rect.height = bottom - rect.y;
    };
    if (node.ladder) {
        for (const GraphEdge& edge : node.edges)
            if (edge.kind == GraphEdgeKind::Ladder)
                grow(NodeRect(*edge.to));
        return rect;
    }
    GraphNode* above = FindLadderNodeAbove(node.worldTile);
    if (!above)
        return rect;
    grow(NodeRect(*above));
    // World y grows downwards, so a greater y means the lower end of the edge.
    for (const GraphEdge& edge : above->edges)
        if (edge.kind == GraphEdgeKind::Ladder && edge.to->worldTile.y > above->worldTile.y)
            grow(NodeRect(*edge.to));
    return rect;
}

// Flying objects are raised one tile at a time while the next tile is plain air. With a height of
// 3 and only two air tiles overhead the result lies 2 tiles up. No-fly air is another kind and
// ends the climb as a ceiling does.
iVector2 TileMapSimulator::GetHoverTile(const GameObjectDefinition& definition, iVector2 worldTile)
{
    const int32_t height = definition.minFlyHeight;
    if (!definition.isFlying || height <= 0 || !FindNodeAtTile(worldTile, true, -1))
        return worldTile;
    int32_t raised = 0;
    while (raised < height && NodeOrNone(worldTile - iVector2(0, raised + 1)).kindBits == NodeKind::kAir)
        ++raised;
    return worldTile - iVector2(0, raised);
}

// Classifies the whole ship, not only its zones, and the order counts. Nodes need their kinds
// before ladders turn some into floors and before zones can pick out the air; the fog comes last,
// when all standing places are known. Edges are left to RebuildGraphs.
void TileMapSimulator::BuildNoFlyZones(TileMap& map)
{
    ShipTileIndex ships(m_world);
    ShipClassifier classifier(map, ships);
    classifier.MarkExterior();
    classifier.ClassifyNodes();
    const iVector2 origin = map.GetTilePosition();
    m_world.Registry.Ladders.ForEach([&](Ladder& ladder) {
        if (ladder.ParentMapId != int32_t(map.Id))
            return;
        iRect tiles = ladder.GetTileRect();
        // AddLadder takes map-local tiles, whereas MarkNoFlyZone below takes world tiles.
        tiles.x -= origin.x;
        tiles.y -= origin.y;
        classifier.AddLadder(tiles);
    });
    m_world.Registry.ShapeObjects.ForEach([&](ShapeObject& shape) {
        if (shape.ShapeType != ShapeObject::kRectangle || shape.Name != kNoFlyZoneName)
            return;
        const fpVector2 corner = shape.Body.GetPosition();
        // The start is rounded down and the end up, so a tile that is only partly covered belongs
        // to the zone: from 2.3 to 4.1 tiles it takes in tiles 2, 3 and 4, with end at 5.
        const iVector2 first = TileOf(corner);
        const iVector2 end(int32_t(std::ceil((corner.x + shape.Size.x) / float(kTileWidth))),
                           int32_t(std::ceil((corner.y + shape.Size.y) / float(kTileHeight))));
        classifier.MarkNoFlyZone(first, end);
    });
    classifier.UpdateFog();
}

void TileMapSimulator::RebuildGraphs()
{
    // The walk tree and the path preview point into the graphs, and a leaving ship's nodes are freed with
    // it; without a tree the next preview is built anew.
    m_world.WalkTree.reset();
    m_world.PreviewEntries.clear();
    m_world.PreviewDoorTiles.clear();
    // Done for all ships before any edge is built, because edges lead from one ship into another
    // and must not be cleared after they are made.
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        const iVector2 origin = map.GetTilePosition();
        for (GraphNode& node : map.GetGraph().GetNodes()) {
            node.edges.clear();
            node.worldTile = node.localTile + origin;
        }
    });
    ShipTileIndex ships(m_world);
    WalkEdgeBuilder builder(ships);
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        // A ship being removed keeps its nodes but gets no edges of its own.
        if (map.RemovalState == 0)
            builder.AddStandingEdges(map);
    });
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (map.RemovalState == 0)
            builder.AddFlightEdges(map);
    });
    // Has to come after the edges: hatches put their door bits on ladder edges, and the new edges
    // do not carry them yet.
    m_world.Registry.GameObjects.ForEach([&](GameObject& object) { SetTilesBlocked(object, nullptr); });
}

void TileMapSimulator::OnEntityRemoved(TileMap& map)
{
    m_owner.GetPhysicsSimulator().RemoveHullCopies(map);
    RebuildGraphs();
}

void TileMapSimulator::CopyHullToPlayerShip(TileMap& map)
{
    if (TileMap* player = m_world.FindTileMapById(m_world.PlayerShipId))
        m_owner.GetPhysicsSimulator().CopyHull(map, *player);
}

// Actors block only if their definition says so, and objects that are neither such actors nor
// doors are ignored. The node matters just for doors, where it narrows the change to that node;
// null means all tiles of the door's box.
void TileMapSimulator::SetTilesBlocked(GameObject& object, GraphNode* node)
{
    if (object.IsActor() && static_cast<Actor&>(object).ActorDef &&
        static_cast<Actor&>(object).ActorDef->blocksPath)
        BlockActorTile(object);
    else if (object.Definition && object.Definition->specialType == kSpecialTypeDoor)
        BlockDoorTiles(object, node);
}

void TileMapSimulator::BlockActorTile(GameObject& actor)
{
    GraphNode* node = GetNodeOfEntity(actor);
    if (!node)
        return;
    const int32_t factions = int32_t(m_world.TurnFactions.size());
    // An index outside the list means that no faction has the turn, and the world's NoFaction is
    // compared instead.
    const std::string& turn = m_world.CurrentFactionIndex >= 0 && m_world.CurrentFactionIndex < factions
                                  ? m_world.TurnFactions[size_t(m_world.CurrentFactionIndex)]
                                  : m_world.NoFaction;
    // An enemy is whoever does not belong to the faction that has the turn: in A's turn an actor
    // of B sets the bit and one of A clears it. The bits are therefore stale as soon as the turn
    // passes, until UpdateActorBlocking runs. A removed actor clears its bit.
    const bool enemy = actor.RemovalState == 0 && actor.Faction.view() != std::string_view(turn);
    SetBits(node->blockingFlags, kEnemy, enemy ? kEnemy : 0);
    InvalidatePaths();
}

void TileMapSimulator::BlockDoorTiles(GameObject& door, GraphNode* node)
{
    const int32_t bits = DoorBits(door.Activation.Active, door.Activation.Enabled);
    if (node) {
        SetBits(node->blockingFlags, kDoorBits, bits);
    } else {
        const iRect tiles = BoxTiles(door);
        for (int32_t y = tiles.y; y < tiles.y + tiles.height; ++y)
            for (int32_t x = tiles.x; x < tiles.x + tiles.width; ++x)
                SetBits(NodeOrNone(iVector2(x, y)).blockingFlags, kDoorBits, bits);
        // Tiles of the box off the ships were all written to the shared empty node, and left there
        // the bits would show up in every later lookup that misses.
        m_none.blockingFlags = 0;
    }
    // Such a door also bars the way along a ladder. The first ladder edge that leads down from the
    // ladder node above gets the door's bits, and so does the edge back, so that climbing is
    // barred in both directions.
    if (door.Definition->interactInLadders) {
        if (GraphNode* ladder = FindLadderNodeAbove(door.GetTilePosition())) {
            for (GraphEdge& edge : ladder->edges) {
                if (edge.kind != GraphEdgeKind::Ladder || edge.to->worldTile.y <= ladder->worldTile.y)
                    continue;
                SetBits(edge.flags, kDoorBits, bits);
                for (GraphEdge& back : edge.to->edges)
                    if (back.kind == GraphEdgeKind::Ladder && back.to == ladder)
                        SetBits(back.flags, kDoorBits, bits);
                break;
            }
        }
    }
    InvalidatePaths();
}

iRect TileMapSimulator::BoxTiles(const GameObject& object)
{
    // One pixel in, so that a box on the tile lines covers only the tiles inside it.
    const fpVector2 corner = object.Body.GetPosition() + object.Body.BoxOrigin + fpVector2(1.0f, 1.0f);
    // A box one tile wide that starts on the line of tile 3 begins in tile 3 and ends in tile 4,
    // which makes a width of 1. A position a fraction under the line gives the same, thanks to the
    // added pixel. A box that begins and ends within one tile has a width of 0.
    const iVector2 first = TileOf(corner);
    const iVector2 end = TileOf(corner + object.Body.BoxSize);
    return {first.x, first.y, end.x - first.x, end.y - first.y};
}

void TileMapSimulator::UpdateObjectTiles(GameObject& object)
{
    TileMap* map = m_world.FindTileMapById(uint32_t(object.ParentMapId));
    // An object whose parent is not a ship is placed by the tile it stands on; without a ship
    // there either, nothing changes.
    if (!map)
        map = m_world.FindTileMapAtTile(object.GetTilePosition());
    if (!map)
        return;
    iRect cells = BoxTiles(object);
    const iVector2 origin = map->GetTilePosition();
    cells.x -= origin.x;
    cells.y -= origin.y;
    // Opening only queues the cells. The reveal passes through when RevealFog next runs Spread.
    ShipFog(*map).SetDoorCells(cells, object.Activation.Active);
}

void TileMapSimulator::RevealFog()
{
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (actor.RemovalState != 0 || actor.Faction.view() != std::string_view(m_world.PlayerFaction))
            return;
        // The middle of the body's box decides which cell is revealed, not the actor's position.
        const fpVector2 centre = actor.Body.GetPosition() + actor.Body.BoxOrigin + actor.Body.BoxSize * 0.5f;
        const iVector2 tile = TileOf(centre);
        m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
            if (map.RemovalState == 0)
                ShipFog(map).RevealAt(tile - map.GetTilePosition());
        });
    });
    bool revealed = false;
    // Spread stands before the "or", so that it runs for every ship; the other way round, the
    // first reveal would skip the ships after it.
    m_world.Registry.TileMaps.ForEach(
        [&](TileMap& map) { revealed = ShipFog(map).Spread(m_world) || revealed; });
    ActorSimulator& actors = m_owner.GetActorSimulator();
    // The cells have changed, but the nodes still carry their fog flags. UpdateFog brings them in
    // line before the paths are dropped, so that new paths can use the revealed places.
    if (revealed) {
        ShipTileIndex ships(m_world);
        m_world.Registry.TileMaps.ForEach([&](TileMap& map) { ShipClassifier(map, ships).UpdateFog(); });
        actors.GetAlertSimulator().AlertActors();
        InvalidatePaths();
    }
    // Worked off in every call, whether or not any fog was lifted.
    for (const uint32_t id : m_world.RevealQueue)
        actors.GetKnownTargetsSimulator().RevealToEnemies(id);
    m_world.RevealQueue.clear();
}

void TileMapSimulator::ResetFog()
{
    m_world.Registry.TileMaps.ForEach([](TileMap& map) { ShipFog(map).Reset(); });
    m_owner.GetActorSimulator().GetAlertSimulator().AlertActors();
    m_world.TurnActorIds.clear();
}

void TileMapSimulator::UpdateActorBlocking()
{
    // Goes over all actors, as a change of turn can alter the enemy bit of each.
    m_world.Registry.Actors.ForEach([&](Actor& actor) { SetTilesBlocked(actor, nullptr); });
}

void TileMapSimulator::InvalidatePaths()
{
    m_owner.GetActorSimulator().GetMovementSimulator().InvalidatePaths();
}

} // namespace vek
