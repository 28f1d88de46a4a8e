#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>

namespace vek {

struct TileMapLayer;

// Where a traced ray met a cell.
struct TraceResult
{
    // Pixels from TileMap::TraceSegment, layer tiles from TraceLayerCells.
    fpVector2 point;
    // Unit length in pixel space: faces are axis-aligned, slopes (+-1/sqrt 5, +-2/sqrt 5).
    fpVector2 normal;
    iVector2 cell;
    // Of the length the trace was given, in the direction's units.
    float lengthLeft = 0.0f;
    uint32_t cellWord = 0;
};

// Walks the ray start + t * direction, 0 <= t <= length, in layer tiles cell by cell, and stops at the first
// cell holding a bit of mask: whole for a plain cell, its solid half for a slope. The result is written only
// on a hit. No hit for a zero or non-finite direction or a ray that leaves the layer.
bool TraceLayerCells(const TileMapLayer& layer, fpVector2 start, fpVector2 direction, uint32_t mask,
                     TraceResult& result, float length);

} // namespace vek
