/*
 * Turns the switched-on overlays into lines, boxes and texts in world pixels. The overlays that
 * belong to a node share one walk over the ship's graph, while rooms, doors and crew positions
 * each have a pass of their own over the map's lists. What DrawShipOverlays draws has a duration
 * of zero, so the caller repeats it every frame. The placement error stands apart: it fetches the
 * drawer itself and stays for the seconds it is given.
 */
#include "game/battle/ships/ShipDebugOverlays.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/CompassDirection.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "game/battle/ships/NodeKind.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/EntityRegistry.h"
#include "game/world/entities/Entity.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <boost/format.hpp>

#include <cmath>
#include <cstdint>
#include <string>

namespace vek {
namespace {

// These colours hold alpha in the top byte, then blue, green and red: kOrange has red 0xFF, green
// 0x80 and blue 0.
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kCyan = 0xFFFFFF00u;
constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kOrange = 0xFF0080FFu;
// Node outlines keep clear of their neighbours' by this much, in pixels.
constexpr float kNodeInset = 4.0f;
// An edge's arrow runs over this share of the way between the two centres, from near its own end, so
// that the two arrows of a pair of opposite edges lie apart.
constexpr float kArrowStart = 0.1f;
// With centres 100 pixels apart one arrow runs from 10 to 45 and the opposite one from 90 to 55,
// which leaves a gap of 10 between the tips. A share of 0.5 or more would make them touch.
constexpr float kArrowEnd = 0.45f;
constexpr float kArrowHead = 10.0f;
constexpr int32_t kTilePositionStep = 5;

fpRect TileRect(iVector2 tile)
{
    return {float(tile.x * kTileWidth), float(tile.y * kTileHeight), float(kTileWidth), float(kTileHeight)};
}

fpVector2 TileCentre(iVector2 tile)
{
    return {(float(tile.x) + 0.5f) * kTileWidth, (float(tile.y) + 0.5f) * kTileHeight};
}

// Rectangles that only share an edge do not meet: one from 0 to 10 and one that starts at 10 give
// false.
bool Meets(const fpRect& a, const fpRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The order decides where several tests fit: solid wins over a ladder, and a ladder over the floor
// it stands on. Solid and floor must match exactly, a slope needs just one of its two bits, and
// whatever is left, such as air, is blue.
uint32_t NodeColour(const GraphNode& node)
{
    if (node.kindBits == NodeKind::kSolid)
        return kGrey;
    if (node.ladder)
        return PackedColorYellow();
    if (node.kindBits == NodeKind::kFloor)
        return PackedColorGreen();
    if ((node.kindBits & (NodeKind::kSlopeUp | NodeKind::kSlopeDown)) != 0)
        return kCyan;
    return PackedColorBlue();
}

uint32_t EdgeColour(GraphEdgeKind kind)
{
    switch (kind) {
    case GraphEdgeKind::Walk:
        return ColorWhite();
    case GraphEdgeKind::Ladder:
        return PackedColorYellow();
    case GraphEdgeKind::Slope:
        return kCyan;
    case GraphEdgeKind::Drop:
        return PackedColorRed();
    case GraphEdgeKind::JumpUp:
        return kMagenta;
    case GraphEdgeKind::Flying:
        return PackedColorBlue();
    }
    // Reached only by a value outside the named kinds. The switch has no default, so a compiler
    // can warn when a new kind gets no colour.
    return kGrey;
}

void DrawArrow(DebugDraw& draw, fpVector2 from, fpVector2 to, uint32_t colour)
{
    const fpVector2 way = to - from;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // Also keeps the division by the length below away from zero, for an edge between nodes at the
    // same place.
    if (length < 1.0f)
        return;
    const fpVector2 start = from + way * kArrowStart;
    const fpVector2 tip = from + way * kArrowEnd;
    // The head is kArrowHead long and as wide, whatever the edge's length. For a way of (100, 0)
    // the tip lies at (45, 0) and the two strokes run back to (35, 5) and (35, -5).
    const fpVector2 along = way * (kArrowHead / length);
    const fpVector2 across(-along.y * 0.5f, along.x * 0.5f);
    draw.AddLine(start.x, start.y, tip.x, tip.y, colour, 0.0f);
    const fpVector2 back = tip - along;
    draw.AddLine(tip.x, tip.y, back.x + across.x, back.y + across.y, colour, 0.0f);
    draw.AddLine(tip.x, tip.y, back.x - across.x, back.y - across.y, colour, 0.0f);
}

void DrawText(DebugDraw& draw, const std::string& text, const fpRect& box, uint32_t colour)
{
    draw.AddMessage(text, box, kCompassCentre, colour, 0.0f);
}

void DrawBox(DebugDraw& draw, const fpRect& box, uint32_t colour, float inset)
{
    // The inset is taken off at both sides, hence twice from the size.
    draw.AddRect(box.x + inset, box.y + inset, box.width - 2.0f * inset, box.height - 2.0f * inset, colour,
                 0.0f);
}

void DrawNode(DebugDraw& draw, const TileMap& map, const GraphNode& node, const ShipDebugToggles& toggles)
{
    const fpRect rect = TileRect(node.worldTile);
    if (toggles.graph) {
        DrawBox(draw, rect, NodeColour(node), kNodeInset);
        for (const GraphEdge& edge : node.edges)
            if (edge.to)
                DrawArrow(draw, TileCentre(node.worldTile), TileCentre(edge.to->worldTile),
                          EdgeColour(edge.kind));
    }
    if (toggles.tileRooms)
        DrawText(draw, std::to_string(map.GetRoomIndex(node.worldTile)), rect, ColorWhite());
    else if (toggles.tiles)
        DrawText(draw, (boost::format("%08X") % map.GetCellWord(node.worldTile)).str(), rect, ColorWhite());
    if (toggles.tilePathBlock && node.blockingFlags != 0)
        DrawText(draw, std::to_string(node.blockingFlags), rect, PackedColorRed());
    // The remainder is zero for negative multiples too, so the labels keep their spacing across
    // the world's origin: -5, 0 and 5 all get one.
    if (toggles.tilePositions && node.worldTile.x % kTilePositionStep == 0 &&
        node.worldTile.y % kTilePositionStep == 0)
        DrawText(draw, (boost::format("%1%, %2%") % node.worldTile.x % node.worldTile.y).str(), rect,
                 PackedColorYellow());
}

fpRect RoomRect(const TileMap& map, const RoomInfo& room)
{
    // Rooms are stored in map-local tiles, so the ship's tile position is added before the change
    // to pixels.
    const iVector2 origin = map.GetTilePosition();
    return {float((origin.x + room.x) * kTileWidth), float((origin.y + room.y) * kTileHeight),
            float(room.width * kTileWidth), float(room.height * kTileHeight)};
}

void DrawRooms(DebugDraw& draw, const TileMap& map, const fpRect& view)
{
    for (const RoomInfo& room : map.rooms) {
        const fpRect rect = RoomRect(map, room);
        if (!Meets(rect, view))
            continue;
        // Room 0 is set apart in grey; it is also the one that ShipFog::Reset passes over.
        const uint32_t colour = room.roomIndex == 0 ? kGrey : kOrange;
        DrawBox(draw, rect, colour, 0.0f);
        const std::string text = "Room " + std::to_string(room.roomIndex) + "\n" + room.name +
                                 "Environment: " + room.environmentName;
        draw.AddMessage(text, rect, kCompassNorthWest, colour, 0.0f);
    }
}

void DrawDoors(DebugDraw& draw, const EntityRegistry& entities, const TileMap& map, iVector2 tile)
{
    // The caller runs this for each ship with the same tile, and a ship that does not cover it
    // drops out here.
    if (map.GetCellWord(tile) == TileCell::kOutsideLayer)
        return;
    const RoomInfo* room = map.GetRoomAt(tile);
    if (!room)
        return;
    for (const iVector2 door : room->doorTiles)
        DrawBox(draw, TileRect(door), PackedColorYellow(), 0.0f);
    const auto drawListed = [&](const std::vector<uint32_t>& ids, uint32_t colour) {
        // The room keeps ids, not pointers, so an id whose entity is not found is skipped.
        for (const uint32_t id : ids)
            if (const Entity* entity = entities.FindEntity(id))
                DrawBox(draw, entity->Body.GetBounds(), colour, 0.0f);
    };
    drawListed(room->listA, kMagenta);
    drawListed(room->listC, kCyan);
    // Drawn inset, so that a tile in both the room's and the ship's list shows a red box inside
    // the yellow one.
    for (const iVector2 door : map.doorTiles)
        DrawBox(draw, TileRect(door), PackedColorRed(), kNodeInset);
}

void DrawCrewPositions(DebugDraw& draw, const TileMap& map, const fpRect& view)
{
    for (const CrewPosition& position : map.crewPositions) {
        const fpRect rect = TileRect(position.tile);
        if (!Meets(rect, view))
            continue;
        DrawBox(draw, rect, kOrange, kNodeInset);
        // A leading "R" marks a ready room slot.
        const std::string text = (position.readyRoomSlot ? "R " : "") + position.crewName + " " +
                                 std::to_string(position.priority);
        DrawText(draw, text, rect, kOrange);
    }
}

} // namespace

void DrawShipOverlays(const EntityRegistry& entities, TileMap& map, const ShipDebugToggles& toggles,
                      const fpRect& view, std::optional<iVector2> currentActorTile, DebugDraw& draw)
{
    Graph& graph = map.GetGraph();
    if (toggles.graph || toggles.tiles || toggles.tileRooms || toggles.tilePathBlock ||
        toggles.tilePositions) {
        // The grid is walked in the ship's own cells, but the test against the view uses each
        // node's world tile, which RebuildGraphs sets from the ship's position.
        for (int32_t y = 0; y < graph.GetHeight(); ++y)
            for (int32_t x = 0; x < graph.GetWidth(); ++x) {
                const GraphNode* node = graph.GetNode({x, y});
                if (node && Meets(TileRect(node->worldTile), view))
                    DrawNode(draw, map, *node, toggles);
            }
    }
    if (toggles.rooms)
        DrawRooms(draw, map, view);
    // Without a current actor there is no room to pick, so the switch alone draws nothing.
    if (toggles.doors && currentActorTile)
        DrawDoors(draw, entities, map, *currentActorTile);
    if (toggles.crewPositions)
        DrawCrewPositions(draw, map, view);
}

void DrawPlacementError(const fpRect& tile, float seconds)
{
    // Without a world debug drawer the error is dropped, not kept for later.
    if (DebugDraw* draw = GetWorldDebugDraw())
        draw->AddRect(tile.x, tile.y, tile.width, tile.height, PackedColorRed(), seconds);
}

} // namespace vek
