#pragma once

#include "game/world/levels/Patchset.h"

namespace vek {

class RoomTemplate;

// Whether the patch can fill a room of the template: its portal layers carry the template's portals, each
// once; its main layer (the last one with portal 0 and depth 0) is (3w + 1) x (3h + 1) tiles; and every
// layer with tiles lies inside the main layer.
bool PatchFitsRoom(const Patchset::Patch& patch, const RoomTemplate& room);

} // namespace vek
