#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vek {

// A cursor over a grid of buttons filled row by row.
struct GridCursor
{
    int32_t row = 0;
    int32_t column = 0;
};

// Where a cursor moved by one step lands in a grid of `columns` columns holding `buttons` buttons:
// `moved` is the cursor after the step, `horizontal` -1/+1 for left/right and `vertical` +1/-1 for up/down
// (0 when not moving that way). Leaving a side wraps to the other; a step onto a place past the last
// button goes on to a real one. The cursor is clamped onto the grid. None when there is no button.
std::optional<int32_t> MoveCursor(int32_t columns, int32_t buttons, GridCursor& moved, int32_t horizontal,
                                  int32_t vertical);

// One button per entry, and empty places up to a capacity of at least 1.
int32_t CountGridButtons(size_t entries, uint32_t capacity);
// The entries beyond a capacity of at least 1; 0 without a capacity.
int32_t CountSurplus(size_t entries, uint32_t capacity);

// Where the grid's first cell starts in its area. `layout` is an InventoryListing layout: none starts at
// the top, centred horizontally; the others centre the filled columns, the first also the filled rows.
fpVector2 ComputeGridMargins(fpVector2 area, int32_t columns, fpVector2 cell, int32_t layout, size_t entries);

// What the button at `sold` is replaced by in the focus once its item is sold: the next button's item, or
// else the last item of the grid other than the sold one. `buttons` holds each button's item id, none
// for an empty place. None when no item is left.
std::optional<uint32_t> FocusAfterSale(const std::vector<std::optional<uint32_t>>& buttons, size_t sold);

} // namespace vek
