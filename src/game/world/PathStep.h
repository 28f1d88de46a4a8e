#pragma once

#include "engine/foundation/iVector2.h"

#include <cstdint>

namespace vek {

struct GraphEdge;

// Measures of one edge over the world tiles of its ends.
namespace PathStep {

// |from row - to row|.
int32_t VerticalDistance(const GraphEdge& edge);
// (dx, dy) from the edge's source to its target, each clamped to -1..1.
iVector2 Direction(const GraphEdge& edge);

} // namespace PathStep
} // namespace vek
