#pragma once

#include "engine/foundation/math/iRect.h"

#include <cstdint>
#include <span>

namespace vek {

struct FloodFillRequest
{
    int startX = 0;
    int startY = 0;
    int width = 0;
    int height = 0;
    // Diagonal neighbours join the region too.
    bool eightNeighbours = false;
    // width × height cells, row-major: 1 marks an unvisited member of a region; visited members become 2.
    std::span<uint32_t> cells;
};

// Marks the region around the start cell visited and returns its bounding rectangle, which always
// includes the start cell. A start outside the grid or on a cell other than 1 changes nothing.
iRect FloodFillBounds(const FloodFillRequest& request);

} // namespace vek
