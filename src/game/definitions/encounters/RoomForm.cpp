/*
 * Reads a room's shape and slots out of rows of text. ScanRows splits the characters into edges
 * and compartment cells, FillMask derives the room's size and mask from the cells, two passes
 * merge equal neighbouring edge characters into slots, and SetNormals turns the slots outwards.
 * The order matters: the slot passes need the width FillMask sets, and SetNormals reads its mask.
 */
#include "game/definitions/encounters/RoomForm.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "game/definitions/encounters/PortalId.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vek {
namespace {

// Text row n becomes entry n / 2 of its list, so an index into lineRows is a horizontal grid line
// and one into cellRows a row of cells.
struct Grid
{
    std::vector<std::string> lineRows; // the edge characters of each line row
    std::vector<std::string> cellRows; // the edge characters of each cell row
    std::vector<iVector2> compartments;
};

void ExpectSpace(char character, size_t row)
{
    if (character != ' ')
        throw CheckReleaseError("Unexpected character at row " + std::to_string(row) + ": " + character);
}

// In a line row the edge above cell x stands at position 4x + 3. In a cell row vertical edge x
// stands at 4x + 1 and cell x at 4x + 3. A room two cells wide therefore needs line rows that
// reach position 7 and cell rows that reach position 9, where its right-hand edge is.
Grid ScanRows(const std::vector<std::string_view>& rows)
{
    Grid grid;
    grid.lineRows.reserve(rows.size() / 2 + 1);
    grid.cellRows.reserve(rows.size() / 2);
    for (size_t n = 0; n < rows.size(); ++n) {
        const bool lineRow = n % 2 == 0;
        std::string& edges = (lineRow ? grid.lineRows : grid.cellRows).emplace_back();
        const std::string_view text = rows[n];
        for (size_t p = 0; p < text.size(); ++p) {
            const char character = text[p];
            if (lineRow) {
                if (p % 4 == 3)
                    edges.push_back(character);
                else
                    ExpectSpace(character, n);
            } else if (p % 4 == 1) {
                edges.push_back(character);
            } else if (p % 4 == 3) {
                // A character other than 'x' here simply means no compartment; unlike the filler
                // positions it is not checked.
                if (character == 'x')
                    grid.compartments.emplace_back(static_cast<int32_t>((p + 1) / 4 - 1),
                                                   static_cast<int32_t>(n / 2));
            } else {
                ExpectSpace(character, n);
            }
        }
    }
    return grid;
}

void FillMask(const Grid& grid, std::string_view name, RoomTemplate& room)
{
    if (grid.compartments.empty())
        throw CheckReleaseError("No compartments found! (Use the 'x' character)");
    iVector2 smallest = grid.compartments.front();
    iVector2 largest = smallest;
    for (const iVector2& cell : grid.compartments) {
        smallest = {std::min(smallest.x, cell.x), std::min(smallest.y, cell.y)};
        largest = {std::max(largest.x, cell.x), std::max(largest.y, cell.y)};
    }
    // Slots and row lengths count from the grid's corner, so the room must start there too.
    if (smallest.x != 0 || smallest.y != 0)
        throw CheckReleaseError(
            "Room template " + std::string(name) +
            ": the form's first cell row and first cell column must each hold a compartment");
    // Cells count from 0, so the largest index plus one is the size: cells (0, 0) and (1, 2) give
    // 2 by 3, and the second sets bit 2 * 2 + 1 = 5.
    room.Size = {largest.x + 1, largest.y + 1};
    room.CompartmentMask.assign(static_cast<size_t>(room.Size.x) * room.Size.y, false);
    for (const iVector2& cell : grid.compartments)
        room.CompartmentMask[static_cast<size_t>(cell.y) * room.Size.x + cell.x] = true;
    room.CompartmentCount =
        static_cast<int32_t>(std::count(room.CompartmentMask.begin(), room.CompartmentMask.end(), true));
}

// emplace leaves an existing entry alone and reports false. Since both passes fill one map, a
// character may form a single run in the whole form.
void AddSlot(RoomTemplate::SlotMap& slots, uint64_t id, iVector2 start, iVector2 end)
{
    if (!slots.emplace(id, RoomTemplate::Slot{id, start, end, {}}).second)
        throw CheckReleaseError("Slot already registered: " + PortalId::ToString(id));
}

void CheckLength(const std::string& edges, int32_t length, size_t index)
{
    if (edges.size() != static_cast<size_t>(length))
        throw CheckReleaseError("Uneven row: " + std::to_string(index));
}

void AddHorizontalSlots(const Grid& grid, int32_t width, RoomTemplate::SlotMap& slots)
{
    for (size_t k = 0; k < grid.lineRows.size(); ++k) {
        const std::string& edges = grid.lineRows[k];
        // A line row too short to reach its first edge position has no slots and skips the length
        // check; otherwise it needs one edge per column.
        if (edges.empty())
            continue;
        CheckLength(edges, width, k);
        // With edges "11a", slot 1 runs from x 0 to 2 and slot a from 2 to 3. Blank edges have id
        // 0, form runs as well and are stepped over.
        for (int32_t x = 0; x < width;) {
            const uint64_t id = PortalId::FromChar(edges[x]);
            int32_t run = 1;
            while (x + run < width && PortalId::FromChar(edges[x + run]) == id)
                ++run;
            if (id != 0)
                AddSlot(slots, id, {x, static_cast<int32_t>(k)}, {x + run, static_cast<int32_t>(k)});
            x += run;
        }
    }
}

void AddVerticalSlots(const Grid& grid, int32_t width, RoomTemplate::SlotMap& slots)
{
    const size_t rows = grid.cellRows.size();
    // A room of width w has w + 1 vertical lines, hence the inclusive bound and the longer row
    // length below.
    for (int32_t x = 0; x <= width; ++x) {
        for (size_t r = 0; r < rows;) {
            CheckLength(grid.cellRows[r], width + 1, r);
            const uint64_t id = PortalId::FromChar(grid.cellRows[r][x]);
            size_t run = 1;
            // Rows further down may not have passed CheckLength yet, so their size is tested
            // before indexing. A row that is too short ends the run, which makes it the start of
            // the next pass, where the check is.
            while (r + run < rows && grid.cellRows[r + run].size() > static_cast<size_t>(x) &&
                   PortalId::FromChar(grid.cellRows[r + run][x]) == id)
                ++run;
            if (id != 0)
                AddSlot(slots, id, {x, static_cast<int32_t>(r)}, {x, static_cast<int32_t>(r + run)});
            r += run;
        }
    }
}

// Each slot faces away from the compartment it borders.
void SetNormals(const RoomTemplate& room, RoomTemplate::SlotMap& slots)
{
    for (auto& [id, slot] : slots) {
        const int32_t sign = room.IsCompartment(slot.Start) ? -1 : 1;
        slot.Normal = slot.Start.x == slot.End.x ? iVector2(sign, 0) : iVector2(0, sign);
    }
}

} // namespace

RoomTemplate::SlotMap ReadRoomForm(const pugi::xml_node& form, RoomTemplate& room)
{
    // The views point into the pugixml document and are used up before this returns. An empty Row
    // still counts, which keeps line and cell rows alternating.
    std::vector<std::string_view> rows;
    for (const pugi::xml_node row : form.children("Row"))
        rows.emplace_back(row.text().get());
    if (rows.empty())
        throw CheckReleaseError("No form specified for template.");
    const Grid grid = ScanRows(rows);
    FillMask(grid, room.GetName().view(), room);
    RoomTemplate::SlotMap slots;
    AddHorizontalSlots(grid, room.Size.x, slots);
    AddVerticalSlots(grid, room.Size.x, slots);
    SetNormals(room, slots);
    return slots;
}

} // namespace vek
