#pragma once

#include "engine/foundation/math/fpRect.h"

namespace vek {

class TileMap;
class World;

// The world rectangle the ship's foreground cells cover; empty without a foreground layer.
fpRect ShipExtent(const TileMap& map);
// The union of the docked ships' extents; false, leaving out unchanged, when no ship is docked.
bool DockedShipsRect(const World& world, fpRect& out);

} // namespace vek
