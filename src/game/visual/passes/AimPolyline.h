#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/TexturedShapes.h"

#include <span>
#include <vector>

namespace vek {

struct Color4;

// An aim preview's line through its points, fading as 1 - (s / limit)^4 along its length s and cut at
// limit in a transparent point; points within a pixel of the last one kept are dropped. The points are
// written into out (emptied first); true when the line was cut.
bool BuildAimPolyline(std::span<const fpVector2> points, const Color4& colour, float limit,
                      std::vector<PolylinePoint>& out);

} // namespace vek
