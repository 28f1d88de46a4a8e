#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/iVector2.h"

#include <optional>

namespace vek {

class DebugDraw;
class TileMap;
class EntityRegistry;

// The ships' debug overlays, each behind its own switch; all off at start.
struct ShipDebugToggles
{
    // Nodes coloured by kind, and an arrow per edge coloured by its kind.
    bool graph = false;
    // Each cell's word in hexadecimal.
    bool tiles = false;
    // The rooms' rectangles, indices, names and environments.
    bool rooms = false;
    // The current actor's room: its door tiles and the entities it lists, and the ship's door tiles.
    bool doors = false;
    // Each cell's room index, instead of its word.
    bool tileRooms = false;
    // The world tile at every fifth column and row.
    bool tilePositions = false;
    // Each node's block flags where it has any.
    bool tilePathBlock = false;
    // The crew positions with their names and priorities.
    bool crewPositions = false;

    bool Any() const
    {
        return graph || tiles || rooms || doors || tileRooms || tilePositions || tilePathBlock ||
               crewPositions;
    }
};

// Draws the overlays that are on over the ship's tiles in the view (world pixels), for one frame. The
// current actor's tile, when there is one, picks the room of "doors".
void DrawShipOverlays(const EntityRegistry& entities, TileMap& map, const ShipDebugToggles& toggles,
                      const fpRect& view, std::optional<iVector2> currentActorTile, DebugDraw& draw);

// A level's placement error (a ladder or hatch that does not fit its ship), shown at the tile's world
// rectangle for that long whether or not an overlay is on.
void DrawPlacementError(const fpRect& tile, float seconds);

} // namespace vek
