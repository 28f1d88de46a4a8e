/*
 * Does the arithmetic of a button grid: cursor steps, button and surplus counts, margins and the
 * focus after a sale. The functions share no state and touch no widgets; the caller passes counts,
 * sizes and ids and applies the answer itself. A place has the index column + columns * row, and
 * the last row may be short, which is what the special cases of a cursor step deal with.
 */
#include "game/menus/inventory/InventoryGrid.h"

#include "game/menus/inventory/InventoryListing.h"

#include <algorithm>

namespace vek {

std::optional<int32_t> MoveCursor(int32_t columns, int32_t buttons, GridCursor& moved, int32_t horizontal,
                                  int32_t vertical)
{
    // Without a button every index would be out of the grid.
    if (columns < 1 || buttons < 1)
        return std::nullopt;
    // Rounded up: 10 buttons in 4 columns give 3 rows, the last with columns 0 and 1 filled.
    const int32_t rows = (buttons + columns - 1) / columns;
    const int32_t lastRow = rows - 1;
    // This is -1 when the last row is full, but then no place lies past the last button and the
    // value goes unused.
    const int32_t lastColumnOfLastRow = buttons % columns - 1;
    int32_t& row = moved.row;
    int32_t& column = moved.column;
    if (column < 0) {
        column = columns - 1;
        row = (row < 1 ? rows : row) - 1;
    } else if (column >= columns) {
        column = 0;
        row = row + 1 < rows ? row + 1 : 0;
    }
    if (row < 0)
        row = lastRow;
    else if (row >= rows)
        row = 0;
    // With 10 buttons in 4 columns, right from index 9 reaches place 10 and goes to 0; left from 0
    // wraps to place 11 and goes to 9; up from 3 also reaches 11 but settles one row higher, on 7.
    if (column + columns * row >= buttons) {
        if (horizontal > 0) {
            row = 0;
            column = 0;
        } else if (horizontal < 0) {
            row = lastRow;
            column = lastColumnOfLastRow;
        } else if (vertical < 0) {
            row = 0;
        } else if (vertical > 0) {
            if (row > 0) {
                --row;
            } else {
                row = lastRow;
                column = lastColumnOfLastRow;
            }
        }
    }
    column = std::clamp(column, 0, std::min(columns, buttons) - 1);
    row = std::clamp(row, 0, lastRow);
    return column + columns * row;
}

int32_t CountGridButtons(size_t entries, uint32_t capacity)
{
    return static_cast<int32_t>(std::max<size_t>(entries, capacity));
}

int32_t CountSurplus(size_t entries, uint32_t capacity)
{
    return capacity >= 1 && entries > capacity ? static_cast<int32_t>(entries - capacity) : 0;
}

fpVector2 ComputeGridMargins(fpVector2 area, int32_t columns, fpVector2 cell, int32_t layout, size_t entries)
{
    fpVector2 margins{(area.x - static_cast<float>(columns) * cell.x) / 2.0f, 0.0f};
    if (layout == InventoryListing::kLayoutNone || entries == 0 || columns < 1)
        return margins;
    // Three entries of width 180 in a 4-column grid 1000 wide start at (1000 - 540) / 2 = 230.
    const int32_t filled = std::min<int32_t>(columns, static_cast<int32_t>(entries));
    margins.x = (area.x - static_cast<float>(filled) * cell.x) / 2.0f;
    if (layout == InventoryListing::kLayoutCentred && cell.y > 0.0f) {
        const int32_t fitting = static_cast<int32_t>(area.y / cell.y);
        const int32_t rows = std::min(fitting, static_cast<int32_t>(entries) / columns + 1);
        margins.y = (area.y - cell.y * static_cast<float>(rows)) / 2.0f;
    }
    return margins;
}

std::optional<uint32_t> FocusAfterSale(const std::vector<std::optional<uint32_t>>& buttons, size_t sold)
{
    // With ids 5, 6 and 7, selling 6 gives 7, and selling 7 falls back to 6.
    if (sold + 1 < buttons.size() && buttons[sold + 1])
        return buttons[sold + 1];
    for (size_t i = buttons.size(); i-- > 0;)
        if (i != sold && buttons[i])
            return buttons[i];
    return std::nullopt;
}

} // namespace vek
