/*
 * Builds small ships from rows of text and checks the walking graph made from them: the kind of
 * node a cell gets, the edges between nodes, and how nodes are found by tile or position. A test
 * adds its ship with AddShip and can read node kinds at once; the tests that look at edges,
 * ladders or positions call RebuildGraphs first, once their ships and doors are in the world.
 * Parameterised tests run a table of cases, each on a freshly built ship. Tiles are 120 wide and
 * 60 high and y grows downward, so row 0 is the roof.
 */
#include "game/battle/ships/NodeKind.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/ShapeObject.h"
#include "game/world/tilemap/TileCell.h"

#include "../../../support/CaseNames.h"
#include "WalkGraphFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::CellTweak;
using test::LadderAt;

// Walls of the grid stop projectiles; tweaks make grates (solid, shot through) and a slope's far side.
const std::vector<std::string> kKindShip = {
    "##########", "#........#", "#..###...#", "#./....\\.#", "##########", "..####D###",
};
// A tweak names a cell, the bits to take away and the bits to add. Both cells here stay solid and
// lose only the bit that stops projectiles, which is what sets a grate apart from a wall when the
// cells are classified.
const std::vector<CellTweak> kKindTweaks = {
    {{3, 2}, TileCell::kStopsProjectiles, 0},
    {{5, 2}, TileCell::kStopsProjectiles, 0},
};

struct KindCase
{
    iVector2 tile;
    // The whole expected kind word; 0 stands for a cell that has no place in the graph.
    int32_t kind;
    const char* name;
};

class WalkGraphKindTest : public test::WalkGraphFixture, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(WalkGraphKindTest, ClassifiesTheCellWords)
{
    TileMap& map = AddShip(kKindShip, {}, kKindTweaks);
    // The whole word is compared, so a stray extra kind bit fails the case just as a missing one
    // does.
    EXPECT_EQ(map.GetCell(GetParam().tile)->kindBits, GetParam().kind);
}

// Tiles are column and row in kKindShip. The slope at (2, 3) rises to the right, so its top meets
// the grate at (3, 2), which then counts as slope; the grate at (5, 2) touches no slope and stays
// solid. Cell (1, 3) has the wall of row 4 below it and is a floor, while (1, 1) has the open (1,
// 2) below it and is air. The door cell (6, 5) has no row under it and is still a floor.
const KindCase kKinds[] = {
    {{0, 0}, 0, "a wall stopping projectiles is outside the graph"},
    {{5, 2}, NodeKind::kSolid, "a grate is solid"},
    {{3, 2}, NodeKind::kSlopeUp, "a grate beside the top of a rising slope carries it on"},
    {{4, 2}, 0, "a plain wall between grates"},
    {{1, 3}, NodeKind::kFloor, "open above a wall"},
    {{5, 1}, NodeKind::kFloor, "open above a grate"},
    {{1, 1}, NodeKind::kAir, "open above open"},
    {{2, 3}, NodeKind::kSlopeUp, "a rising floor slope"},
    {{7, 3}, NodeKind::kSlopeDown, "a falling floor slope"},
    {{2, 2}, NodeKind::kAir, "open above a slope without a crossing"},
    {{6, 5}, NodeKind::kFloor, "an open bottom-row cell"},
    {{0, 5}, 0, "outside the hull"},
};

INSTANTIATE_TEST_SUITE_P(Cells, WalkGraphKindTest, ::testing::ValuesIn(kKinds),
                         test::CaseNames([](const KindCase& c) { return c.name; }));

class WalkGraphShipTest : public test::WalkGraphFixture
{
};

TEST_F(WalkGraphShipTest, FloodsTheOutsideAndFogsTheStandingPlacesInside)
{
    TileMap& map = AddShip(kKindShip, {}, kKindTweaks);
    const TileMapLayer& layer = *map.GetForegroundLayer();
    // Cell (1, 5) lies beside the hull in the open part of the bottom row, so the flood reaches
    // it; (1, 1) is walled in.
    EXPECT_NE(layer.GetCellWord({1, 5}) & TileCell::kOutsideHull, 0u);
    EXPECT_EQ(layer.GetCellWord({1, 1}) & TileCell::kOutsideHull, 0u);
    // Fog goes on nodes that can be stood on. The air node at (1, 1) starts without any blocking
    // bit.
    EXPECT_EQ(map.GetCell({1, 3})->blockingFlags, kPathBlockFogOfWar);
    EXPECT_EQ(map.GetCell({1, 1})->blockingFlags, 0);
    // Free height includes the cell itself: rows 3, 2 and 1 are open in column 1 and row 0 is the
    // roof, which makes 3.
    EXPECT_EQ(map.GetCell({1, 3})->freeHeight, 3);
    EXPECT_EQ(map.GetCell({1, 3})->worldTile, iVector2(1, 3));
}

TEST_F(WalkGraphShipTest, ACrossingMakesTheSlopeTopAFloor)
{
    // In the kind table the cell above this slope is air. The crossing bit added to the slope cell
    // (2, 3) turns (2, 2) into a floor.
    TileMap& map = AddShip(kKindShip, {}, {{{2, 3}, 0, TileCell::kSlopeCrossing}});
    EXPECT_EQ(map.GetCell({2, 2})->kindBits, NodeKind::kFloor);
}

TEST_F(WalkGraphShipTest, ANoFlyZoneGroundsTheAirItCovers)
{
    // The zone has to be in the world before AddShip, because the kinds are read straight after it
    // with no rebuild in between.
    auto zone = std::make_unique<ShapeObject>(ShapeObject::kRectangle, Random::GetGlobal());
    zone->Name = "NoFlyZone";
    // From the middle of tile (1, 1) to the middle of tile (2, 1).
    zone->Body.SetPosition({180.0f, 90.0f});
    // The position is the left end of the zone, so x runs from 180 to 300 and ends halfway through
    // column 2 (240 to 360), while y stays within row 1 (60 to 120). Covering part of a tile is
    // enough to change its kind.
    zone->Size = {120.0f, 1.0f};
    world->AssignEntityId(*zone);
    world->AddEntity(std::move(zone));
    TileMap& map = AddShip(kKindShip);
    EXPECT_EQ(map.GetCell({1, 1})->kindBits, NodeKind::kNoFlyAir);
    EXPECT_EQ(map.GetCell({2, 1})->kindBits, NodeKind::kNoFlyAir);
    EXPECT_EQ(map.GetCell({6, 1})->kindBits, NodeKind::kAir);
    // This floor lies in the same column but two rows below the zone, so it keeps its kind.
    EXPECT_EQ(map.GetCell({1, 3})->kindBits, NodeKind::kFloor);
}

// A one-cell gap at (3, 2) in the floor of row 2 over the floor of row 3.
const std::vector<std::string> kGapShip = {
    "#######", "#.....#", "#.....#", "###.###", "#######",
};

struct EdgeCase
{
    iVector2 from;
    iVector2 to;
    GraphEdgeKind kind;
    // Null when no such edge may exist.
    std::optional<int32_t> flags;
    const char* name;
};

class WalkGraphEdgeTest : public test::WalkGraphFixture, public ::testing::WithParamInterface<EdgeCase>
{
};

TEST_P(WalkGraphEdgeTest, LinksTheNodes)
{
    AddShip(kGapShip);
    Tiles().RebuildGraphs();
    const EdgeCase& c = GetParam();
    const GraphEdge* edge = EdgeOf(c.from, c.to, c.kind);
    // A flags value of 0 still demands an edge; only an empty optional asks for none. The
    // assertion ends the test on a mismatch, so the value read below is there whenever an edge was
    // found.
    ASSERT_EQ(edge != nullptr, c.flags.has_value());
    if (edge) {
        EXPECT_EQ(edge->flags, *c.flags);
    }
}

// In row 2 the cells (2, 2) and (4, 2) are floor, and (3, 2) is air over the floor at (3, 3). A
// drop goes one column sideways and one row down and is flagged as a fall; the climb back carries
// no flag. A diagonal flight needs both cells beside it open: (2, 1) to (3, 2) passes (3, 1) and
// (2, 2), which are open, while (3, 3) to (2, 2) would cut the wall at (2, 3).
const EdgeCase kEdges[] = {
    {{2, 2}, {3, 3}, GraphEdgeKind::Drop, kPathBlockFall, "a drop into the gap"},
    {{3, 3}, {2, 2}, GraphEdgeKind::JumpUp, 0, "the climb back out"},
    {{4, 2}, {3, 3}, GraphEdgeKind::Drop, kPathBlockFall, "a drop from the other side"},
    {{1, 2}, {2, 2}, GraphEdgeKind::Walk, 0, "a walk to a standing neighbour"},
    {{1, 2}, {2, 2}, GraphEdgeKind::Drop, std::nullopt, "no drop beside a standing neighbour"},
    {{2, 2}, {3, 2}, GraphEdgeKind::Walk, std::nullopt, "no walk into the air"},
    {{2, 1}, {3, 2}, GraphEdgeKind::Flying, kPathBlockAir, "a diagonal flight between open sides"},
    {{3, 3}, {2, 2}, GraphEdgeKind::Flying, std::nullopt, "no diagonal flight past a wall"},
    {{3, 2}, {3, 3}, GraphEdgeKind::Flying, kPathBlockAir, "a flight down into the gap"},
    {{1, 1}, {1, 2}, GraphEdgeKind::Flying, kPathBlockAir, "a flight down onto a floor"},
};

INSTANTIATE_TEST_SUITE_P(Edges, WalkGraphEdgeTest, ::testing::ValuesIn(kEdges),
                         test::CaseNames([](const EdgeCase& c) { return c.name; }));

TEST_F(WalkGraphShipTest, FlightsComeLastInEveryList)
{
    AddShip(kGapShip);
    Tiles().RebuildGraphs();
    world->Registry.TileMaps.ForEach([](TileMap& map) {
        for (const GraphNode& node : map.GetGraph().GetNodes()) {
            bool flown = false;
            for (const GraphEdge& edge : node.edges) {
                // Checked before flown is updated, so the first flight in a list passes. A list of
                // walk, flight, walk would fail at its third edge.
                EXPECT_FALSE(flown && edge.kind != GraphEdgeKind::Flying)
                    << node.localTile.x << "," << node.localTile.y;
                flown = flown || edge.kind == GraphEdgeKind::Flying;
            }
        }
    });
}

TEST_F(WalkGraphShipTest, DockedShipsShareTheSeam)
{
    // The doors' cells hold a tile, so the outside does not flood through them.
    AddShip({"####", "#..D", "####"});
    // The first ship fills columns 0 to 3 and this one, moved by four tiles, columns 4 to 7, so
    // the two doors meet at columns 3 and 4.
    AddShip({"####", "D..#", "####"}, {4, 0});
    Tiles().RebuildGraphs();
    const GraphEdge* walk = EdgeOf({3, 1}, {4, 1}, GraphEdgeKind::Walk);
    ASSERT_NE(walk, nullptr);
    // The step over the seam is an ordinary walk edge that carries this flag and no other, in both
    // directions. A step within one ship, as from (4, 1) to (5, 1), has no flags at all.
    EXPECT_EQ(walk->flags, GraphEdgeFlag::kAcrossMaps);
    const GraphEdge* back = EdgeOf({4, 1}, {3, 1}, GraphEdgeKind::Walk);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->flags, GraphEdgeFlag::kAcrossMaps);
    const GraphEdge* inside = EdgeOf({4, 1}, {5, 1}, GraphEdgeKind::Walk);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->flags, 0);
    EXPECT_EQ(NodeAt({5, 1}).owner, Tiles().GetNode({6, 1})->owner);
    // Column 8 is past the second ship's right wall at column 7, so no ship can supply a node.
    EXPECT_EQ(Tiles().GetNode({8, 1}), nullptr);
}

// An opening cut in the outer hull lets the outside pour into every room unless its cells hold a tile; a
// doorway's tile, though not solid, keeps the rooms inside.
TEST_F(WalkGraphShipTest, AnOpeningHoldingATileSealsTheHull)
{
    for (const bool doorway : {false, true}) {
        SCOPED_TRACE(doorway ? "a doorway tile in the opening" : "an empty opening");
        // Both cases need a fresh world, since the first ship would otherwise still be there for
        // the second. GoogleTest's own TearDown closes the last one.
        TearDown();
        SetUp();
        // The same text serves rows 1 and 2, so the opening is two cells high in the left wall.
        const char* opening = doorway ? "D...#" : "....#";
        auto owned = test::GridTileMap({"#####", opening, opening, "#####"});
        world->AssignEntityId(*owned);
        TileMap& map = static_cast<TileMap&>(world->AddEntity(std::move(owned)));
        // The map went into the world without AddShip, so the test makes this call itself before
        // it reads the flood bits and kinds.
        Tiles().BuildNoFlyZones(map);
        const TileMapLayer& layer = *map.GetForegroundLayer();
        for (const iVector2 inside : {iVector2(2, 1), iVector2(2, 2)})
            EXPECT_EQ((layer.GetCellWord(inside) & TileCell::kOutsideHull) == 0, doorway);
        // The wall of row 3 lies under (2, 2) in both cases, yet the cell is a standing place only
        // while the flood is kept out.
        EXPECT_EQ(NodeKind::IsStanding(map.GetCell({2, 2})->kindBits), doorway);
    }
}

// A shaft of two rungs from the upper floor's row down to the lower one.
const std::vector<std::string> kLadderShip = {
    "######", "#....#", "##H###", "#.H..#", "######",
};
// The tile lies just below the lowest rung: two rungs counted up from (2, 4) fill rows 3 and 2.
const LadderAt kShaft{{2, 4}, 2};

TEST_F(WalkGraphShipTest, ALadderTopOverAirBecomesAFloorOnTheRungBelow)
{
    TileMap& map = AddShip(kLadderShip, {}, {}, {kShaft});
    Tiles().RebuildGraphs();
    const GraphNode& top = *map.GetCell({2, 2});
    EXPECT_EQ(top.kindBits, NodeKind::kFloor);
    EXPECT_TRUE(top.ladder);
    // The ladder's top has another rung under it rather than a wall. The solid bit on that rung
    // gives the top its ground, and the rung still keeps its own node and ladder.
    EXPECT_NE(map.GetForegroundLayer()->GetCellWord({2, 3}) & TileCell::kSolid, 0u);
    EXPECT_TRUE(map.GetCell({2, 3})->ladder);
    const GraphEdge* up = EdgeOf({2, 3}, {2, 2}, GraphEdgeKind::Ladder);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->flags, kPathBlockLadder);
    EXPECT_NE(EdgeOf({2, 2}, {2, 3}, GraphEdgeKind::Ladder), nullptr);
    EXPECT_EQ(Tiles().FindLadderNodeAbove({2, 3}), &top);
    // Looking down from the ladder's top, a place with a ladder down counts only when asked for.
    EXPECT_EQ(Tiles().FindNodeAtTile({2, 2}, true, -1), &top);
    // Without the flag the search passes over the top and goes on down to the lower rung, which
    // stands on the wall of row 4.
    EXPECT_EQ(Tiles().FindNodeAtTile({2, 2}, false, -1), map.GetCell({2, 3}));
}

TEST_F(WalkGraphShipTest, ALaddersRectSpansItsRungsFromEitherEnd)
{
    TileMap& map = AddShip(kLadderShip, {}, {}, {kShaft});
    Tiles().RebuildGraphs();
    // Two rungs of one tile each: x is 2 * 120, y is 2 * 60, the width is one tile and the height
    // 2 * 60. Both ends of the ladder must give this same rectangle.
    const fpRect shaft(240.0f, 120.0f, 120.0f, 120.0f);
    for (const iVector2 cell : {iVector2(2, 2), iVector2(2, 3)}) {
        const fpRect rect = Tiles().GetLadderRect(*map.GetCell(cell));
        EXPECT_EQ(rect.x, shaft.x) << cell.y;
        EXPECT_EQ(rect.y, shaft.y) << cell.y;
        EXPECT_EQ(rect.width, shaft.width) << cell.y;
        EXPECT_EQ(rect.height, shaft.height) << cell.y;
    }
    // No ladder above: the node's own rectangle.
    const fpRect alone = Tiles().GetLadderRect(*map.GetCell({4, 3}));
    EXPECT_EQ(alone.x, 480.0f);
    EXPECT_EQ(alone.height, 60.0f);
}

TEST_F(WalkGraphShipTest, AFlyerHoversThroughTheAirAboveAFloorUpToItsHeight)
{
    AddShip(kGapShip);
    Tiles().RebuildGraphs();
    GameObjectDefinition flyer;
    flyer.isFlying = true;
    struct Case
    {
        int32_t height;
        iVector2 tile;
        iVector2 hover;
    };
    // Row 1 is air under the roof, row 2 the floor.
    const Case cases[] = {
        {2, {1, 2}, {1, 1}}, {1, {1, 2}, {1, 1}},     {0, {1, 2}, {1, 2}},
        {2, {1, 1}, {1, 1}}, {2, {-5, -5}, {-5, -5}},
    };
    // From (1, 2) a height of 2 would end in the roof at (1, 0), so the flyer stops at (1, 1),
    // just as with height 1. Height 0 stays on the floor, (1, 1) has only roof above it, and a
    // tile outside the ship comes back unchanged.
    for (const Case& c : cases) {
        flyer.minFlyHeight = c.height;
        EXPECT_EQ(Tiles().GetHoverTile(flyer, c.tile), c.hover) << c.height << " " << c.tile.y;
    }
    // The height counts for flyers alone: with the flag off, the tile comes back as given although
    // the height is 2.
    flyer.isFlying = false;
    flyer.minFlyHeight = 2;
    EXPECT_EQ(Tiles().GetHoverTile(flyer, {1, 2}), iVector2(1, 2));
}

TEST_F(WalkGraphShipTest, FindsNodesByPositionAndBelow)
{
    TileMap& map = AddShip(kGapShip, {2, 1});
    Tiles().RebuildGraphs();
    // The point lies in world tile (3, 2). Less the ship's offset of (2, 1), that is the ship's
    // own cell (1, 1).
    EXPECT_EQ(Tiles().FindNodeAtPosition({3.5f * 120.0f, 2.5f * 60.0f}), map.GetCell({1, 1}));
    // The last argument limits the search below the tile. With -1 it goes from the air at (1, 1)
    // down to the floor at (1, 2); with 0 it may not leave the air cell and finds nothing.
    EXPECT_EQ(Tiles().FindNodeAtWorld({3.5f * 120.0f, 2.5f * 60.0f}, false, -1), map.GetCell({1, 2}));
    EXPECT_EQ(Tiles().FindNodeAtWorld({3.5f * 120.0f, 2.5f * 60.0f}, false, 0), nullptr);
    EXPECT_EQ(Tiles().FindNodeAtPosition({-1.0f, -1.0f}), nullptr);
    // The rectangle is in world space: local (1, 2) plus the offset (2, 1) is tile (3, 3), hence 3
    // * 120 and 3 * 60.
    const fpRect rect = TileMapSimulator::NodeRect(*map.GetCell({1, 2}));
    EXPECT_EQ(rect.x, 360.0f);
    EXPECT_EQ(rect.y, 180.0f);
}

struct DoorStateCase
{
    bool open;
    bool unlocked;
    int32_t bits;
    const char* name;
};

class WalkGraphHatchTest : public test::WalkGraphFixture, public ::testing::WithParamInterface<DoorStateCase>
{
};

// A hatch on the lower rung closes the node it fills and the ladder through it, both ways.
TEST_P(WalkGraphHatchTest, MarksItsNodeAndTheLadderThroughIt)
{
    AddShip(kLadderShip, {}, {}, {kShaft});
    auto hatch = std::make_unique<Door>(GameObjectDefinition::GetTable().Find("hatch"), Random::GetGlobal());
    hatch->Body.SetPosition({2.5f * 120.0f, 3.5f * 60.0f});
    // Around its position the box spans x 240 to 360 and y 180 to 240, exactly tile (2, 3), so the
    // rung above it must stay unmarked.
    hatch->Body.BoxOrigin = {-60.0f, -30.0f};
    hatch->Body.BoxSize = {120.0f, 60.0f};
    hatch->Activation.Active = GetParam().open;
    hatch->Activation.Enabled = GetParam().unlocked;
    world->AssignEntityId(*hatch);
    world->AddEntity(std::move(hatch));
    Tiles().RebuildGraphs();
    // Other bits are masked out, since a ladder edge also carries kPathBlockLadder whatever the
    // hatch does.
    constexpr int32_t kDoorBits = kPathBlockDoorClosed | kPathBlockDoorLocked;
    EXPECT_EQ(NodeAt({2, 3}).blockingFlags & kDoorBits, GetParam().bits);
    EXPECT_EQ(NodeAt({2, 2}).blockingFlags & kDoorBits, 0);
    EXPECT_EQ(EdgeOf({2, 2}, {2, 3}, GraphEdgeKind::Ladder)->flags & kDoorBits, GetParam().bits);
    EXPECT_EQ(EdgeOf({2, 3}, {2, 2}, GraphEdgeKind::Ladder)->flags & kDoorBits, GetParam().bits);
    // The walk edge out of the hatch's node stays free of door bits; they sit on the node and on
    // the ladder edges.
    EXPECT_EQ(EdgeOf({2, 3}, {3, 3}, GraphEdgeKind::Walk)->flags & kDoorBits, 0);
}

// The last row is open yet not unlocked and expects no bits: the lock shows only while the door is
// closed.
const DoorStateCase kDoorStates[] = {
    {false, true, kPathBlockDoorClosed, "closed but unlocked"},
    {false, false, kPathBlockDoorClosed | kPathBlockDoorLocked, "closed and locked"},
    {true, false, 0, "open"},
};

INSTANTIATE_TEST_SUITE_P(States, WalkGraphHatchTest, ::testing::ValuesIn(kDoorStates),
                         test::CaseNames([](const DoorStateCase& c) { return c.name; }));

} // namespace
} // namespace vek
