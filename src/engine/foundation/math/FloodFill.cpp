/*
 * Grows a region from the start cell with an explicit stack, so a large region costs heap memory
 * instead of call depth. Neighbours are pushed untested; the grid bounds and the value are checked
 * when a cell is popped. Writing 2 into the caller's cells is both the result and what ends the
 * loop.
 */
#include "engine/foundation/math/FloodFill.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <algorithm>
#include <vector>

namespace vek {

iRect FloodFillBounds(const FloodFillRequest& request)
{
    const int width = request.width;
    const int height = request.height;
    VEK_CHECK(width >= 0 && height >= 0 &&
                  request.cells.size() == static_cast<size_t>(width) * static_cast<size_t>(height),
              "FloodFillBounds: the cells do not match the grid size");

    // The maxima are exclusive, so a start that fails the tests still yields a 1 by 1 rectangle.
    int minX = request.startX;
    int minY = request.startY;
    int maxX = request.startX + 1;
    int maxY = request.startY + 1;
    std::vector<iVector2> stack = {{request.startX, request.startY}};
    while (!stack.empty()) {
        const iVector2 cell = stack.back();
        stack.pop_back();
        if (cell.x < 0 || cell.y < 0 || cell.x >= width || cell.y >= height)
            continue;
        uint32_t& value = request.cells[static_cast<size_t>(cell.y) * width + cell.x];
        // A cell can be on the stack several times; after its first visit it holds 2 and later
        // copies stop here.
        if (value != 1)
            continue;
        value = 2;
        minX = std::min(minX, cell.x);
        minY = std::min(minY, cell.y);
        maxX = std::max(maxX, cell.x + 1);
        maxY = std::max(maxY, cell.y + 1);
        stack.push_back({cell.x, cell.y - 1});
        stack.push_back({cell.x - 1, cell.y});
        stack.push_back({cell.x + 1, cell.y});
        stack.push_back({cell.x, cell.y + 1});
        if (request.eightNeighbours) {
            stack.push_back({cell.x - 1, cell.y - 1});
            stack.push_back({cell.x + 1, cell.y - 1});
            stack.push_back({cell.x - 1, cell.y + 1});
            stack.push_back({cell.x + 1, cell.y + 1});
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace vek
