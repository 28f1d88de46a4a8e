#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <vector>

namespace vek {

struct TileMapLayer;

// The walls of a ship's layer as outlines in pixels from the map's position, running clockwise on screen:
// the faces that rooms and shafts show, not the side facing space. A closed loop repeats its first point
// at the end. Empty tiles and ladders joined to the layer's border are space; empty tiles and ladders
// walled in, and holes, are inside. A slope open towards space counts as a full wall, so that no
// outline ends against nothing.
std::vector<std::vector<fpVector2>> TraceHullOutlines(const TileMapLayer& layer);

} // namespace vek
