/*
 * Checks the arithmetic behind the inventory grid without building a menu: where a key moves the
 * cursor, how many places are shown, how the filled part is centred and what is focused after a
 * sale. Each test is a table of named cases run through one or two free functions, and the name is
 * printed when a case fails. Button indices run row by row from the top left, so index 4 in three
 * columns is row 1, column 1.
 */
#include "game/menus/inventory/InventoryGrid.h"

#include "game/menus/inventory/InventoryListing.h"

#include <gtest/gtest.h>

#include <optional>

namespace vek {
namespace {

// The four directions that Press turns into a moved cursor and a pair of signs.
enum class Key
{
    Left,
    Right,
    Up,
    Down
};

// From the button at `from`, one key press as the inventory menu makes it.
std::optional<int32_t> Press(int32_t columns, int32_t buttons, int32_t from, Key key)
{
    // The index is split into row and column; with no columns both are 0, which avoids a division
    // by zero. The switch then moves the cursor without any bounds check, so it may stand at
    // column -1 or past the last row, and MoveCursor has to resolve that.
    GridCursor cursor{columns > 0 ? from / columns : 0, columns > 0 ? from % columns : 0};
    int32_t horizontal = 0;
    int32_t vertical = 0;
    switch (key) {
    case Key::Left:
        --cursor.column;
        horizontal = -1;
        break;
    case Key::Right:
        ++cursor.column;
        horizontal = 1;
        break;
    case Key::Up:
        --cursor.row;
        // The signs follow the direction on screen, not the row number: up is +1 although the row
        // goes down by one.
        vertical = 1;
        break;
    case Key::Down:
        ++cursor.row;
        vertical = -1;
        break;
    }
    // Right from index 4 of five buttons in three columns passes row 1, column 2 with horizontal
    // 1. That place would be index 5, which does not exist, so the expected result is 0.
    return MoveCursor(columns, buttons, cursor, horizontal, vertical);
}

TEST(InventoryGrid, KeysMoveTheCursorOverTheButtons)
{
    struct Case
    {
        const char* name;
        int32_t columns;
        int32_t buttons;
        int32_t from;
        Key key;
        std::optional<int32_t> expected;
    };
    // Sideways moves run through the rows as one line and wrap at both ends. Up and down keep the
    // column and wrap between top and bottom, but stay put when the target row has no button in
    // that column. Without buttons or columns there is no index to return, hence nullopt.
    const Case cases[] = {
        // Five buttons in three columns: the last row has no third place.
        {"right from the last wraps to the first", 3, 5, 4, Key::Right, 0},
        {"left from the first wraps to the last", 3, 5, 0, Key::Left, 4},
        {"down from the top row's third stays", 3, 5, 2, Key::Down, 2},
        {"up from the top row's third stays", 3, 5, 2, Key::Up, 2},
        {"right at a row's end goes to the next row", 3, 5, 2, Key::Right, 3},
        {"left at a row's start goes to the row above", 3, 5, 3, Key::Left, 2},
        {"down from the top row", 3, 5, 1, Key::Down, 4},
        {"down from the last row wraps to the top", 3, 5, 4, Key::Down, 1},
        {"up from the top row wraps to the last", 3, 5, 0, Key::Up, 3},
        {"one button stays on every key (right)", 4, 1, 0, Key::Right, 0},
        {"one button stays on every key (left)", 4, 1, 0, Key::Left, 0},
        {"one button stays on every key (up)", 4, 1, 0, Key::Up, 0},
        {"one button stays on every key (down)", 4, 1, 0, Key::Down, 0},
        {"a full last row wraps right to the first", 3, 6, 5, Key::Right, 0},
        {"a full last row wraps left to the last", 3, 6, 0, Key::Left, 5},
        {"a full last row wraps down", 3, 6, 4, Key::Down, 1},
        {"a full last row wraps up", 3, 6, 2, Key::Up, 5},
        {"fewer buttons than columns", 4, 3, 2, Key::Right, 0},
        {"no buttons: nothing to move to", 4, 0, 0, Key::Right, std::nullopt},
        {"no buttons: nothing to move to (up)", 4, 0, 0, Key::Up, std::nullopt},
        {"no columns: nothing to move to", 0, 3, 0, Key::Down, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.columns, c.buttons, c.from, c.key), c.expected) << c.name;
}

// The grid shows whichever is larger, the items or the capacity, and the surplus is what exceeds
// the capacity. A capacity of 0 means no limit: twelve items then give twelve buttons and a
// surplus of 0, not 12.
TEST(InventoryGrid, EmptyPlacesFillUpToTheCapacityAndTheSurplusBlocks)
{
    struct Case
    {
        const char* name;
        size_t entries;
        uint32_t capacity;
        int32_t buttons;
        int32_t surplus;
    };
    const Case cases[] = {
        {"seven items, capacity ten: three empty places", 7, 10, 10, 0},
        {"twelve items, capacity ten: two too many", 12, 10, 12, 2},
        {"exactly full", 10, 10, 10, 0},
        {"one too many", 11, 10, 11, 1},
        {"no capacity: no places, never too many", 12, 0, 12, 0},
        {"nothing at all", 0, 0, 0, 0},
        {"nothing owned, capacity three", 0, 3, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountGridButtons(c.entries, c.capacity), c.buttons) << c.name;
        EXPECT_EQ(CountSurplus(c.entries, c.capacity), c.surplus) << c.name;
    }
}

// A margin is half of what the counted columns or rows leave free. Four columns take 800 of 1000,
// leaving 100 on the left; two take 400, leaving 300. One row gives (600 - 180) / 2 = 210. Four
// entries count as 4 / 4 + 1 = 2 rows, giving 120, and forty are held to the three rows that fit,
// giving 30.
TEST(InventoryGrid, MarginsCentreWhatIsFilled)
{
    struct Case
    {
        const char* name;
        int32_t layout;
        size_t entries;
        fpVector2 margins;
    };
    // An area of 1000 x 600 with four columns of 200 x 180.
    const Case cases[] = {
        {"no layout centres all columns", InventoryListing::kLayoutNone, 2, {100.0f, 0.0f}},
        {"horizontally: the two filled columns",
         InventoryListing::kLayoutCentredHorizontally,
         2,
         {300.0f, 0.0f}},
        {"both ways: one row of two", InventoryListing::kLayoutCentred, 2, {300.0f, 210.0f}},
        {"both ways: a full row counts one more", InventoryListing::kLayoutCentred, 4, {100.0f, 120.0f}},
        {"both ways: no more rows than fit", InventoryListing::kLayoutCentred, 40, {100.0f, 30.0f}},
        {"both ways, empty: as no layout", InventoryListing::kLayoutCentred, 0, {100.0f, 0.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeGridMargins({1000.0f, 600.0f}, 4, {200.0f, 180.0f}, c.layout, c.entries), c.margins)
            << c.name;
}

// The buttons are given as they were before the sale, with nullopt for an empty place. The sold
// button is named by its index, but the answer is an item id, since indices shift once the item is
// gone. Selling index 2 of {4, 5, 6} has no next item, so the focus falls back to id 5.
TEST(InventoryGrid, ASaleMovesTheFocusToAnotherItem)
{
    using Buttons = std::vector<std::optional<uint32_t>>;
    struct Case
    {
        const char* name;
        Buttons buttons;
        size_t sold;
        std::optional<uint32_t> focus;
    };
    const Case cases[] = {
        {"the next item", {4, 5, 6}, 0, 5u},
        {"the last button: the last other item", {4, 5, 6}, 2, 5u},
        {"an empty place next: the last item", {4, 5, 6, std::nullopt, std::nullopt}, 2, 5u},
        {"the only item", {4, std::nullopt}, 0, std::nullopt},
        {"from the middle", {4, 5, 6, std::nullopt}, 1, 6u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusAfterSale(c.buttons, c.sold), c.focus) << c.name;
}

} // namespace
} // namespace vek
