#pragma once

#include "engine/foundation/math/iVector2.h"

namespace vek {

class World;

// The tile the selected crew member is about to walk to, which the minimap marks: while the walk's cursor
// rests on a reachable tile and no aim is taken, or while roaming. False when nothing is to be marked,
// also when the target is the member's own tile.
bool FindMiniMapWalkTarget(const World& world, iVector2& tile);

} // namespace vek
