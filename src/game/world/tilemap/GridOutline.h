#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <vector>

namespace vek {

// A grid of cells to outline. A cell's low byte is its fill: 1 is outlined, 0 is empty, any other value
// is a filled neighbour that is not outlined itself. Bits 8-11 give the shape of an outlined cell:
// 0x000 full, 0x100 / 0x300 / 0x500 / 0x700 the right triangle filling the lower right / lower left /
// upper right / upper left half; any other shape is not outlined.
struct OutlineGrid
{
    int32_t width = 0;
    int32_t height = 0;
    // World units per cell.
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    // What every cell outside the grid counts as.
    uint16_t outsideCell = 0;
    // Row-major, x + y * width; y grows downwards.
    std::vector<uint16_t> cells;
};

// Appends the outlines of the grid's solid areas, in world units, running clockwise on screen. A closed
// contour repeats its first point at the end; one that reaches the border or a dead end is open.
// Contours start at the lowest-numbered edge left, so the result is the same in every build.
void TraceGridOutline(const OutlineGrid& grid, std::vector<std::vector<fpVector2>>& out);

} // namespace vek
