/*
 * Runs RoomGenerator on small grids with handwritten templates and compares the layouts as text. A
 * LayoutCase is turned into a GeneratorDefinition by Definition, the generator fills a grid and a
 * list of rooms, and Picture, Types and Depths turn both into short strings. Exact pictures are
 * possible where the templates and the grid leave a single way to join; where chance does matter,
 * the tests check a rule over several seeds or compare runs with each other. The generator draws
 * from the global Random, which the fixture starts before each test.
 */
#include "game/world/generator/RoomGenerator.h"

#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/RoomTemplate.h"

#include "../../../support/CaseNames.h"
#include "../../../support/ErrorOf.h"
#include "../../definitions/RowTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

using Rooms = test::RowTable<RoomTemplate>;

// Spaces in a row count. Compartments marked x stand four characters apart with joint marks
// between and around them, and rows of compartments alternate with rows of joints above and below.
// In "node", marks 1 and 4 are thus over and under the compartment, and 2 and 3 beside it. Text
// goes in unescaped, so names and rows must not contain XML special characters.
std::string Room(const char* name, const std::vector<std::string>& rows, const std::string& portals)
{
    std::string text = std::string("<RoomTemplate><Name>") + name + "</Name><Form>";
    for (const std::string& row : rows)
        text += "<Row>" + row + "</Row>";
    return text + "</Form><Portals>" + portals + "</Portals></RoomTemplate>";
}

// Portal names pair the joints: "h" left and right, "v" top and bottom; the one-way templates below join in
// one direction only, so that their layouts do not depend on the seed.
const std::string kTemplates =
    Room(
        "node", {"   1", " 2 x 3", "   4"},
        R"(<Portal Id="1" Name="v"/><Portal Id="4" Name="v"/><Portal Id="2" Name="h"/><Portal Id="3" Name="h"/>)") +
    // Two slots on the top and two on the bottom, each side also one portal over both.
    Room("wide", {"   1   2", " 0 x   x 0", "   3   4"},
         R"(<Portal Id="1+2" Name="v"/><Portal Id="1" Name="v"/><Portal Id="2" Name="v"/>
            <Portal Id="3+4" Name="v"/><Portal Id="3" Name="v"/><Portal Id="4" Name="v"/>)") +
    // Compartments (0, 0), (0, 1) and (1, 1); "n" faces the empty cell (1, 0), "r" leaves (1, 1) to the
    // right.
    Room("ell", {"", " 0 x a . 0", "", " 0 x   x b", ""},
         R"(<Portal Id="a" Name="n"/><Portal Id="b" Name="r" Connect="out"/>)") +
    Room("east", {"   c", " d x 0", ""},
         R"(<Portal Id="d" Name="r" Connect="in"/><Portal Id="c" Name="u" Connect="out"/>)") +
    Room("north", {"", " e x 0", "   f"},
         R"(<Portal Id="f" Name="u" Connect="in"/><Portal Id="e" Name="w"/>)") +
    Room("north_wide", {"", " e x   x 0", "   f   0"},
         R"(<Portal Id="f" Name="u" Connect="in"/><Portal Id="e" Name="w"/>)") +
    Room("link", {"", " g x h", ""}, R"(<Portal Id="g" Name="n" Connect="in"/><Portal Id="h" Name="w"/>)") +
    Room("step", {"", " 1 x 2", ""},
         R"(<Portal Id="1" Name="s" Connect="in"/><Portal Id="2" Name="s" Connect="out"/>)") +
    Room("berth", {"", " 1 x 2", ""},
         R"(<Portal Id="1" Name="dock" Connect="out"/><Portal Id="2" Name="h"/>)") +
    Room("big", {"", " 0 x   x   x 0", ""}, "") +
    Room("player_ship", {"", " 0 x   x 1", ""}, R"(<Portal Id="1" Name="dock" Connect="in"/>)") +
    Room("filler", {"", " 0 x 0", ""}, "");

struct Instance
{
    const char* name;
    // Gives the side on which the room should lie. With the start in the middle of a row of five
    // cells, an x of 0.8 picks the cell to its right and 0.2 the one to its left.
    fpVector2 bias;
    // The least depth at which the room is placed along the route. The start room has depth 0, so
    // a minimum of 1 is met by a room hung on it. One the route never reaches does not drop the
    // room: it is placed in the final pass.
    int32_t depthMin;
};

// Switches the bias off on both axes; the biased cases below set x and keep -1 for y.
constexpr fpVector2 kNoBias{-1.0f, -1.0f};

// All fields have defaults so that a case can name just what it is about. Designated initialisers
// must follow the order of declaration, so moving a field here breaks the cases that use it.
struct LayoutCase
{
    const char* name{};
    iVector2 outer{};
    iVector2 inner{0, 0}; // the whole grid when 0
    // Share of the free space that lies before the inner area: an inner width of 5 in an outer
    // width of 6 leaves 1 cell, so 1.0 moves the area to column 1.
    fpVector2 innerAlignment{0.0f, 0.0f};
    // The same share for the start room within the inner area, clamped to its far edge. A one-cell
    // room in an inner width of 3 has 2 cells to spare; 2.0 would ask for 4 and gets 2, which with
    // the inner area at column 1 is column 3.
    fpVector2 startAlignment{0.0f, 0.0f};
    // Counted from the corner of the inner area. With that area at column 1, a reserved x of 2
    // blocks grid column 3, which is why the picture of that case reads ".01#..".
    std::vector<iRect> reserved{};
    std::vector<const char*> start{};
    std::vector<const char*> main{};
    // Rooms wanted after the start room, so a full route of 3 has four rooms. A route that runs
    // out of space ends shorter without an error.
    int32_t mainCount = 1;
    std::vector<Instance> instances{};
    std::vector<const char*> connectors{};
    // Has no effect while `connectors` is empty; the same goes for `annexCount` and `annexes`.
    int32_t connectorCount = 1;
    std::vector<const char*> annexes{};
    int32_t annexCount = 1;
    // Chance that rooms which touch without hanging on each other are joined as well where their
    // portals match.
    float sideChance = 1.0f;
    // A digit is the room's index and so also its place in `types` and `depths`: a 3 in the
    // picture is described by the fourth letter.
    std::vector<std::string> grid{}; // room indices, '#' reserved, '.' empty
    std::string types{};             // per room: M main route, C connector, A annex, I instance, F filler
    std::string depths{};            // per room when given, a digit each
};

std::vector<const_string_ref> Names(const std::vector<const char*>& names)
{
    // The braces hold two iterators, so this picks the range constructor, which makes a
    // const_string_ref from each char pointer.
    return {names.begin(), names.end()};
}

GeneratorDefinition Definition(const LayoutCase& c)
{
    GeneratorDefinition definition;
    // Errors quote this name, as in the case without start rooms.
    definition.name = "test";
    definition.outerSize = c.outer;
    definition.innerSize = c.inner == iVector2() ? c.outer : c.inner;
    definition.innerAreaAlignment = c.innerAlignment;
    definition.startAlignment = c.startAlignment;
    definition.reservedAreas = c.reserved;
    definition.startRooms = Names(c.start);
    definition.mainRouteRooms = Names(c.main);
    definition.mainRouteCount = c.mainCount;
    for (const Instance& instance : c.instances)
        definition.instanceRooms.push_back({instance.name, instance.bias, instance.depthMin});
    definition.connectorRooms = Names(c.connectors);
    definition.connectorCount = c.connectorCount;
    definition.annexRooms = Names(c.annexes);
    definition.annexCount = c.annexCount;
    definition.sideConnectionChance = c.sideChance;
    return definition;
}

// Draws the grid from top to bottom, one character per cell, with letters from index 10 on: 12
// becomes 'c'. `size` must be the outer size of the definition, as that is the area the generator
// covers.
std::vector<std::string> Picture(const RoomGenerator& generator, iVector2 size)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < size.y; ++y) {
        std::string& row = rows.emplace_back();
        for (int32_t x = 0; x < size.x; ++x) {
            const int32_t cell = generator.GetCell({x, y});
            row += cell == RoomGenerator::kEmpty      ? '.'
                   : cell == RoomGenerator::kReserved ? '#'
                   : cell < 10                        ? static_cast<char>('0' + cell)
                                                      : static_cast<char>('a' + cell - 10);
        }
    }
    return rows;
}

// The letters are looked up by the numeric value of RoomType, so their order has to follow the
// order of its enumerators. Adding or moving one there means changing this string too.
std::string Types(const std::vector<GeneratedRoom>& rooms)
{
    std::string types;
    for (const GeneratedRoom& room : rooms)
        types += "MCAIFP"[static_cast<int>(room.type)];
    return types;
}

// Readable just for depths below 10, since there is no separator: a depth of 10 would look like a
// 1 and a 0.
std::string Depths(const std::vector<GeneratedRoom>& rooms)
{
    std::string depths;
    for (const GeneratedRoom& room : rooms)
        depths += std::to_string(room.depth);
    return depths;
}

class RoomGeneratorTest : public testing::Test
{
protected:
    // Runs after the members are built, so `m_rooms` is created before the global Random starts.
    // Tests that need other seeds call InitGlobal again in their body.
    void SetUp() override { Random::InitGlobal(7); }
    void TearDown() override { Random::ShutdownGlobal(); }

    // For tests that look at the rooms alone. The generator ends with this call and its grid with
    // it, so tests that draw a Picture make a generator of their own.
    std::vector<GeneratedRoom> Generate(const GeneratorDefinition& definition)
    {
        RoomGenerator generator(definition, Random::GetGlobal(), m_rooms.Table());
        std::vector<GeneratedRoom> rooms;
        generator.Generate(rooms);
        return rooms;
    }

    // Handed to the generator as its template table, so layouts depend on the templates above and
    // not on the game's definitions.
    Rooms m_rooms{"RoomTemplates", "RoomTemplate", kTemplates};
};

class RoomLayout : public RoomGeneratorTest, public testing::WithParamInterface<LayoutCase>
{
};

TEST_P(RoomLayout, GridAndRoomTypes)
{
    const LayoutCase& c = GetParam();
    const GeneratorDefinition definition = Definition(c);
    RoomGenerator generator(definition, Random::GetGlobal(), m_rooms.Table());
    std::vector<GeneratedRoom> rooms;
    generator.Generate(rooms);
    EXPECT_EQ(Picture(generator, c.outer), c.grid);
    EXPECT_EQ(Types(rooms), c.types);
    // Most cases leave `depths` empty because the order of the rooms already tells the story; an
    // empty string means not checked.
    if (!c.depths.empty()) {
        EXPECT_EQ(Depths(rooms), c.depths);
    }
    // Cells of the grid hold room indices, so a room's index has to equal its place in the list.
    for (size_t i = 0; i < rooms.size(); ++i)
        EXPECT_EQ(rooms[i].index, static_cast<int32_t>(i));
}

// In the annex case the route fills the inner columns 0 and 1 and an annex goes to column 2; a
// second one was asked for, but "step" grows to the right alone and would have to hang on the
// annex, so column 3 stays empty. In the docking case "berth" starts in column 1 and the two-cell
// ship docks on its left, covering columns 0 and -1. The part within the grid becomes '#', and the
// ship does not appear in the list of rooms.
INSTANTIATE_TEST_SUITE_P(
    RoomGenerator, RoomLayout,
    testing::Values(LayoutCase{.name = "no main route places nothing, no connector, annex or filler",
                               .outer = {3, 1},
                               .reserved = {{1, 0, 1, 1}},
                               .start = {"node"},
                               .connectors = {"link"},
                               .annexes = {"node"},
                               .grid = {".#."}},
                    LayoutCase{.name = "start aligned past the inner area is clamped to its far edge",
                               .outer = {5, 3},
                               .inner = {3, 1},
                               .innerAlignment = {0.5f, 0.5f},
                               .startAlignment = {2.0f, 0.0f},
                               .start = {"node"},
                               .main = {"north"},
                               .grid = {".....", "...0.", "....."},
                               .types = "M"},
                    LayoutCase{.name = "reserved area relative to the inner area stops the route",
                               .outer = {6, 1},
                               .inner = {5, 1},
                               .innerAlignment = {1.0f, 0.0f},
                               .reserved = {{2, 0, 1, 1}},
                               .start = {"node"},
                               .main = {"node"},
                               .mainCount = 3,
                               .grid = {".01#.."},
                               .types = "MM"},
                    LayoutCase{.name = "instance rooms come first, each on the newest room",
                               .outer = {6, 1},
                               .start = {"step"},
                               .main = {"step"},
                               .instances = {{"step", kNoBias, 1},
                                             {"step", kNoBias, 1},
                                             {"step", kNoBias, 1},
                                             {"step", kNoBias, 1}},
                               .grid = {"012345"},
                               .types = "MIIIIM"},
                    LayoutCase{.name = "an instance room biased to the right takes the right side",
                               .outer = {5, 1},
                               .startAlignment = {0.5f, 0.0f},
                               .start = {"node"},
                               .main = {"north"},
                               .instances = {{"node", {0.8f, -1.0f}, 0}},
                               .grid = {"..01."},
                               .types = "MI"},
                    LayoutCase{.name = "an instance room biased to the left takes the left side",
                               .outer = {5, 1},
                               .startAlignment = {0.5f, 0.0f},
                               .start = {"node"},
                               .main = {"north"},
                               .instances = {{"node", {0.2f, -1.0f}, 0}},
                               .grid = {".10.."},
                               .types = "MI"},
                    LayoutCase{.name = "an instance room deeper than the route waits for the final pass",
                               .outer = {4, 1},
                               .start = {"step"},
                               .main = {"step"},
                               .mainCount = 2,
                               .instances = {{"step", kNoBias, 5}},
                               .grid = {"0123"},
                               .types = "MMMI"},
                    LayoutCase{.name = "the largest depth minimum also waits for the final pass",
                               .outer = {4, 1},
                               .start = {"step"},
                               .main = {"step"},
                               .mainCount = 2,
                               .instances = {{"step", kNoBias, std::numeric_limits<int32_t>::max()}},
                               .grid = {"0123"},
                               .types = "MMMI"},
                    LayoutCase{.name = "the smallest depth minimum hangs on the newest room at once",
                               .outer = {4, 1},
                               .start = {"step"},
                               .main = {"step"},
                               .mainCount = 2,
                               .instances = {{"step", kNoBias, std::numeric_limits<int32_t>::min()}},
                               .grid = {"0123"},
                               .types = "MIMM"},
                    LayoutCase{.name = "annexes hang outside the inner area but never on an annex",
                               .outer = {4, 1},
                               .inner = {2, 1},
                               .start = {"step"},
                               .main = {"step"},
                               .annexes = {"step"},
                               .annexCount = 2,
                               .grid = {"012."},
                               .types = "MMA"},
                    LayoutCase{.name = "a gap between two rooms in a row becomes a filler",
                               .outer = {4, 2},
                               .start = {"ell"},
                               .main = {"east", "north"},
                               .mainCount = 2,
                               .connectors = {"link"},
                               .grid = {"032.", "001."},
                               .types = "MMMF"},
                    LayoutCase{.name = "a connector counts the neighbour two cells beyond a right grid line",
                               .outer = {4, 2},
                               .start = {"ell"},
                               .main = {"east", "north_wide"},
                               .mainCount = 2,
                               .connectors = {"link"},
                               .grid = {"0322", "001."},
                               .types = "MMMC"},
                    LayoutCase{.name = "a room lies one deeper than the room it hangs on",
                               .outer = {3, 2},
                               .start = {"ell"},
                               .main = {"east", "north"},
                               .mainCount = 2,
                               .annexes = {"link"},
                               .grid = {"032", "001"},
                               .types = "MMMA",
                               .depths = "0121"},
                    LayoutCase{.name = "a cell with rooms only on its left and below stays empty",
                               .outer = {2, 2},
                               .start = {"ell"},
                               .main = {"east"},
                               .grid = {"0.", "00"},
                               .types = "M"},
                    LayoutCase{
                        .name = "the docked player ship sticks out of the grid and becomes reserved cells",
                        .outer = {3, 1},
                        .startAlignment = {0.5f, 0.0f},
                        .start = {"berth"},
                        .main = {"node"},
                        .grid = {"#01"},
                        .types = "MM"}),
    test::CaseNames([](const LayoutCase& c) { return c.name; }));

// Each case names a main route room, because with an empty main route nothing is placed and the
// start would not be tried at all. An unknown template counts as one that does not fit, while an
// empty list of start rooms has an error of its own that names the list and the encounter.
TEST_F(RoomGeneratorTest, FailuresOfTheStart)
{
    struct Case
    {
        const char* name;
        LayoutCase layout;
        std::string error;
    };
    const std::string noFit = "Could not fit starting template into tile map.";
    const Case cases[] = {
        {"larger than the inner area",
         {.outer = {3, 1}, .inner = {2, 1}, .start = {"big"}, .main = {"node"}},
         noFit},
        {"no such template", {.outer = {3, 1}, .start = {"missing"}, .main = {"node"}}, noFit},
        {"on a reserved cell",
         {.outer = {1, 1}, .reserved = {{0, 0, 1, 1}}, .start = {"node"}, .main = {"node"}},
         noFit},
        {"no start rooms",
         {.outer = {3, 1}, .main = {"node"}},
         "Cannot draw from the StartRooms of encounter \"test\": the list is empty."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::ErrorOf([&] { Generate(Definition(c.layout)); }), c.error) << c.name;
}

// Stacked on the start room, the new room joins through the portal over both top slots of the start room,
// whatever order the shuffle gave, and through the first bottom portal of its own that fits.
TEST_F(RoomGeneratorTest, SupersetPortalIsTriedBeforeItsSubsets)
{
    // "wide" is two cells wide and one high. Aligned to the bottom of a 2 x 2 grid, the start
    // fills row 1 and leaves row 0 as the one place for the next room.
    const GeneratorDefinition definition =
        Definition({.outer = {2, 2}, .startAlignment = {0.0f, 1.0f}, .start = {"wide"}, .main = {"wide"}});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Starts the global generator afresh for each seed, replacing the one from SetUp, so that
        // twenty different shuffles are tried.
        Random::InitGlobal(seed);
        const std::vector<GeneratedRoom> rooms = Generate(definition);
        ASSERT_EQ(rooms.size(), 2u);
        EXPECT_EQ(rooms[0].position, iVector2(0, 1));
        // Slot n is bit n - 1 of a portal's Id, so the portal "1+2" is 0b0011 and "3+4" is 0b1100.
        // Had a portal over one slot been tried first, one bit would be set here instead of two.
        EXPECT_EQ(rooms[0].usedPortalBits, 0b0011u) << "seed " << seed;
        EXPECT_EQ(rooms[1].usedPortalIds, (std::unordered_set<uint64_t>{0b1100})) << "seed " << seed;
        std::vector<uint64_t> order;
        for (const RoomTemplate::Portal* portal : rooms[0].portals)
            order.push_back(portal->Id);
        // Gives a portal's place in the order in which the room tries its portals.
        const auto at = [&](uint64_t id) {
            return std::find(order.begin(), order.end(), id) - order.begin();
        };
        // Comparing with the earlier of the two single-slot portals covers both. How those two are
        // ordered between themselves, or against the other side of the room, is left to the
        // shuffle.
        EXPECT_LT(at(0b0011), std::min(at(0b0001), at(0b0010))) << "seed " << seed;
        EXPECT_LT(at(0b1100), std::min(at(0b0100), at(0b1000))) << "seed " << seed;
    }
}

// Four rooms around a 2 by 2 grid: the last one touches the start room through a free pair of portals.
TEST_F(RoomGeneratorTest, SideConnectionsByChance)
{
    struct Case
    {
        float chance;
        size_t usedByFirstAndLast;
    };
    // At chance 0 the first and the last room have one used portal each, the one that ties them
    // into the route. At chance 1 the portals where these two meet are joined as well, which
    // raises both counts to 2.
    for (const Case c : {Case{0.0f, 1}, Case{1.0f, 2}}) {
        const std::vector<GeneratedRoom> rooms = Generate(Definition(
            {.outer = {2, 2}, .start = {"node"}, .main = {"node"}, .mainCount = 3, .sideChance = c.chance}));
        // The checks below read rooms 0 and 3, so all four must have been placed.
        ASSERT_EQ(rooms.size(), 4u);
        EXPECT_EQ(rooms[0].usedPortalIds.size(), c.usedByFirstAndLast) << "chance " << c.chance;
        EXPECT_EQ(rooms[3].usedPortalIds.size(), c.usedByFirstAndLast) << "chance " << c.chance;
    }
}

TEST_F(RoomGeneratorTest, OneSeedGivesOneLayout)
{
    // Uses templates that join in several directions and asks for every kind of room that a
    // definition lists, so that many draws take part and a draw from another source would show.
    const GeneratorDefinition definition = Definition({.outer = {7, 7},
                                                       .inner = {5, 5},
                                                       .innerAlignment = {0.5f, 0.5f},
                                                       .startAlignment = {0.0f, 0.5f},
                                                       .start = {"node", "wide"},
                                                       .main = {"node", "wide", "ell"},
                                                       .mainCount = 8,
                                                       .instances = {{"node", {0.5f, 0.5f}, 2}},
                                                       .connectors = {"node"},
                                                       .connectorCount = 2,
                                                       .annexes = {"wide", "node"},
                                                       .annexCount = 3});
    // Seeds the generator again on each call, so a call does not depend on the ones before. The
    // summary holds the grid picture, followed by a line per room with parent, depth, template and
    // used portals, because two layouts can share a picture and still be joined differently.
    const auto layout = [&](uint32_t seed) {
        Random::InitGlobal(seed);
        RoomGenerator generator(definition, Random::GetGlobal(), m_rooms.Table());
        std::vector<GeneratedRoom> rooms;
        generator.Generate(rooms);
        std::vector<std::string> summary = Picture(generator, definition.outerSize);
        for (const GeneratedRoom& room : rooms) {
            // An unordered_set promises no order when it is walked, so the ids are sorted first;
            // otherwise equal layouts could give different text.
            const std::set<uint64_t> used(room.usedPortalIds.begin(), room.usedPortalIds.end());
            std::string line = std::to_string(room.parent) + " " + std::to_string(room.depth) + " " +
                               room.roomTemplate->GetName().str();
            for (const uint64_t id : used)
                line += " " + std::to_string(id);
            summary.push_back(line);
        }
        return summary;
    };
    EXPECT_EQ(layout(11), layout(11));
    std::set<std::vector<std::string>> layouts;
    for (uint32_t seed = 1; seed <= 8; ++seed)
        layouts.insert(layout(seed));
    // Guards against a generator that ignores its seed. Two seeds may well lead to the same
    // layout, so more than one among eight is all that is asked.
    EXPECT_GT(layouts.size(), 1u);
}

} // namespace
} // namespace vek
