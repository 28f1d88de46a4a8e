/*
 * Checks how a room's text form becomes a compartment mask and a sorted list of portals. Form rows
 * alternate between line rows, which hold horizontal edges, and cell rows, which hold compartments
 * and vertical edges; portal elements then join the slots marked on those edges into segments with
 * a normal. Room builds the XML for one row, LoadError captures the failure of loading it, and
 * ExpectPortal compares a finished portal. The tests move from plain shapes to joined slots,
 * templates, tolerated irregularities and errors.
 */
#include "game/definitions/encounters/RoomTemplate.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using Rooms = test::RowTable<RoomTemplate>;

// A "RoomTemplate" row named `name` with the form's Rows and the portal elements given.
std::string Room(const char* name, const std::vector<std::string>& rows, const std::string& portals = "",
                 const std::string& extra = "")
{
    // The extra elements go between the name and the form, which leaves room for fields such as
    // Priority.
    std::string text = std::string("<RoomTemplate><Name>") + name + "</Name>" + extra + "<Form>";
    for (const std::string& row : rows)
        text += "<Row>" + row + "</Row>";
    return text + "</Form><Portals>" + portals + "</Portals></RoomTemplate>";
}

// Loads the rows into a temporary table and returns the resulting error text, including whatever
// the loader puts before the reason.
std::string LoadError(const std::string& rows)
{
    return test::ErrorOf([&] { Rooms("RoomTemplates", "RoomTemplate", rows); });
}

// Expected geometry of a portal. Start and end are corners of the cell grid, not cells, so the
// right side of a room two cells wide has x = 2.
struct Segment
{
    iVector2 start, end, normal;
};

// The name is streamed into the other checks so that a failure shows which portal was wrong.
void ExpectPortal(const RoomTemplate::Portal& portal, const char* name, const Segment& segment)
{
    EXPECT_EQ(portal.Name, name);
    EXPECT_EQ(portal.Start, segment.start) << name;
    EXPECT_EQ(portal.End, segment.end) << name;
    EXPECT_EQ(portal.Normal, segment.normal) << name;
}

// In a cell row, cell c is at column 3 + 4c and the edge to its left at column 1 + 4c; a line row
// uses the cell columns. Here "1" at column 1 is the left side, and "2" at column 9 is the right
// side of the second cell.
TEST(RoomTemplate, TwoCompartmentsSideBySideWithThreeSlots)
{
    const Rooms table("RoomTemplates", "RoomTemplate",
                      Room("pair", {"   a   a", " 1 x   x 2", ""},
                           R"(<Portal Id="a" Name="top"/><Portal Id="1" Name="left" Connect="in"/>
                              <Portal Id="2" Name="b" Connect="none"/>)",
                           "<Priority>4</Priority>"));
    const RoomTemplate& room = table["pair"];
    EXPECT_EQ(room.Size, iVector2(2, 1));
    EXPECT_EQ(room.CompartmentMask, (std::vector<bool>{true, true}));
    EXPECT_EQ(room.CompartmentCount, 2);
    EXPECT_EQ(room.Priority, 4);
    ASSERT_EQ(room.Portals.size(), 3u);
    // Portals come out sorted by name, not in document order: "top" is declared first but ends up
    // last.
    ExpectPortal(room.Portals[0], "b", {{2, 0}, {2, 1}, {1, 0}});
    ExpectPortal(room.Portals[1], "left", {{0, 0}, {0, 1}, {-1, 0}});
    // The two neighbouring "a" marks form one slot, so the segment spans both cells.
    ExpectPortal(room.Portals[2], "top", {{0, 0}, {2, 0}, {0, -1}});
    EXPECT_EQ(room.Portals[0].Connect, RoomTemplate::kConnectNone);
    EXPECT_EQ(room.Portals[1].Connect, RoomTemplate::kConnectIn);
    // "top" states no Connect, which means both directions.
    EXPECT_EQ(room.Portals[2].Connect, RoomTemplate::kConnectBoth);
    EXPECT_EQ(room.Portals[0].Id, uint64_t{1} << 1);
}

// An L of three cells: vertical runs over two cell rows, slots on the bottom and right lines face outwards,
// and cells other than "x" are empty.
TEST(RoomTemplate, RunsAndNormalsOfAnLShapedRoom)
{
    const Rooms table("RoomTemplates", "RoomTemplate",
                      Room("ell", {"   a   0", " b x   . 0", "       c", " b x   x d", "   e   e"},
                           R"(<Portal Id="a" Name="a"/><Portal Id="b" Name="b"/><Portal Id="c" Name="c"/>
                              <Portal Id="d" Name="d"/><Portal Id="e" Name="e" Connect="both"/>)"));
    const RoomTemplate& room = table["ell"];
    EXPECT_EQ(room.Size, iVector2(2, 2));
    // The mask is stored row by row from the top, so the second entry is the empty upper right
    // cell.
    EXPECT_EQ(room.CompartmentMask, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(room.CompartmentCount, 3);
    ASSERT_EQ(room.Portals.size(), 5u);
    ExpectPortal(room.Portals[0], "a", {{0, 0}, {1, 0}, {0, -1}});
    ExpectPortal(room.Portals[1], "b", {{0, 0}, {0, 2}, {-1, 0}});
    // Between the empty upper right cell and the compartment below it: it faces up, away from the room.
    ExpectPortal(room.Portals[2], "c", {{1, 1}, {2, 1}, {0, -1}});
    ExpectPortal(room.Portals[3], "d", {{2, 1}, {2, 2}, {1, 0}});
    ExpectPortal(room.Portals[4], "e", {{0, 2}, {2, 2}, {0, 1}});
    EXPECT_EQ(room.Portals[4].Connect, RoomTemplate::kConnectBoth);
}

// Both forms give a segment from (0,0) to (2,0). In "backward" slot 1 is the right half, so taking
// slots in bit order meets the right piece first, and the joined segment must still run from left
// to right.
TEST(RoomTemplate, PortalsJoinTheirSlotsInBitOrder)
{
    const Rooms table("RoomTemplates", "RoomTemplate",
                      Room("forward", {"   1   2", " 0 x   x 0"}, R"(<Portal Id="1+2"/>)") +
                          Room("backward", {"   2   1", " 0 x   x 0"}, R"(<Portal Id="2+1" Name="z"/>)"));
    ExpectPortal(table["forward"].Portals[0], "", {{0, 0}, {2, 0}, {0, -1}});
    ExpectPortal(table["backward"].Portals[0], "z", {{0, 0}, {2, 0}, {0, -1}});
    // Slots 1 and 2 own bits 0 and 1, so the joined id is 1 + 2 = 3 however the text orders them.
    EXPECT_EQ(table["backward"].Portals[0].Id, 3u);
}

// Portals of the template are kept even though the child's form has no slots for them, while size
// and mask come from the child's form alone. The combined list is sorted by name again, which puts
// "k" first.
TEST(RoomTemplate, ARowOverATemplateAddsPortalsAndHasItsOwnShape)
{
    const Rooms table("RoomTemplates", "RoomTemplate",
                      Room("base", {"   m   n", " 0 x   x 0"},
                           R"(<Portal Id="n" Name="north"/><Portal Id="m" Name="m"/>)",
                           "<Priority>2</Priority>") +
                          R"(<RoomTemplate><Name>child</Name><Template>base</Template>
                              <Form><Row>   k</Row><Row> 0 x 0</Row></Form><Portals><Portal Id="k" Name="k"/></Portals>
                             </RoomTemplate>)");
    const RoomTemplate& child = table["child"];
    EXPECT_EQ(child.Priority, 2);
    EXPECT_EQ(child.Size, iVector2(1, 1));
    EXPECT_EQ(child.CompartmentMask, std::vector<bool>{true});
    ASSERT_EQ(child.Portals.size(), 3u);
    EXPECT_EQ(child.Portals[0].Name, "k");
    EXPECT_EQ(child.Portals[1].Name, "m");
    EXPECT_EQ(child.Portals[2].Name, "north");
}

TEST(RoomTemplate, RowsThatChangeNothing)
{
    // Line rows shorter than four characters carry no edges; "0" is no slot; up to three trailing spaces of
    // a cell row add no edge.
    const Rooms table("RoomTemplates", "RoomTemplate", Room("lax", {"  ", " 0 x 0   ", "   0"}));
    const RoomTemplate& room = table["lax"];
    EXPECT_EQ(room.Size, iVector2(1, 1));
    EXPECT_TRUE(room.Portals.empty());
}

// The two kinds of row number differ. "Unexpected character" counts all form rows, so the first
// cell row is row 1; "Uneven row" counts cell rows alone, so that same row is 0.
TEST(RoomTemplate, EveryMalformedFormOrPortalFailsWithItsMessage)
{
    const std::string single[] = {" 0 x 0"}; // one cell, no slots
    // Joining goes in bit order and needs each slot to touch what is already joined. In "   1   3
    // 2" the three slots fill the line without a gap, but slot 2 is tried right after slot 1 and
    // does not touch it, so 1+2+3 fails. The mismatching normals come from one slot on the top
    // side and one on the bottom.
    const struct
    {
        std::string row;
        // Holds only the reason; the loader's text in front of it is not compared.
        const char* message;
    } cases[] = {
        {"<RoomTemplate><Name>r</Name></RoomTemplate>", "No form specified for template."},
        {Room("r", {}), "No form specified for template."},
        {Room("r", {"  a a"}), "Unexpected character at row 0: a"},
        {Room("r", {"   1", " 0-x 0"}), "Unexpected character at row 1: -"},
        {Room("r", {"   1", " 0 . 0"}), "No compartments found! (Use the 'x' character)"},
        {Room("r", {"   1   1", " 0 x 0"}), "Uneven row: 0"},
        {Room("r", {"   1", " 0 x 0", "", " 0 x"}), "Uneven row: 1"},
        {Room("r", {"   1", " 0 x 0", "", ""}), "Uneven row: 1"},
        {Room("r", {"", " 0 x 0    "}), "Uneven row: 0"},
        {Room("r", {"   #", " 0 x 0"}),
         "Invalid portal id: #. Must be a sequence of character 1-9, a-z, A-Z."},
        {Room("r", {"   1   0   1", " 0 x   x   x 0"}), "Slot already registered: 1"},
        {Room("r", {"   1", " 1 x 0"}), "Slot already registered: 1"},
        {Room("r", {"   1", single[0]}, R"(<Portal Id="1+"/>)"),
         "Invalid portal string: 1+. Must be a sequence of character 1-9, a-z, A-Z, separated by a '+'."},
        {Room("r", {"   1", single[0]}, "<Portal/>"), "Zero portal id: "},
        {Room("r", {"   1", single[0]}, R"(<Portal Id="0"/>)"), "Zero portal id: 0"},
        {Room("r", {"   1", single[0]}, R"(<Portal Id="1+2"/>)"), "Slot 2 defined in portal 1+2 not found."},
        {Room("r", {"   1", single[0], "   2"}, R"(<Portal Id="1+2"/>)"),
         "Portal 1+2 has slots with mismatching normals."},
        {Room("r", {"   1   3   2", " 0 x   x   x 0"}, R"(<Portal Id="1+2+3"/>)"),
         "Portal 1+2+3 has separated slots."},
        {Room("r", {"", " 0 . 0 x 0"}),
         "Room template r: the form's first cell row and first cell column must each hold a compartment"},
        {Room("r", {"", " 0 . 0", "", " 0 x 0"}),
         "Room template r: the form's first cell row and first cell column must each hold a compartment"},
    };
    // Matching from "reason: " to the end makes sure that nothing extra stands before or after the
    // expected reason.
    for (const auto& c : cases)
        EXPECT_THAT(LoadError(c.row), ::testing::EndsWith(std::string("reason: ") + c.message)) << c.row;
}

} // namespace
} // namespace vek
