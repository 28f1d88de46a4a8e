/*
 * Checks the anchor arithmetic of path lines. An anchor is a point of a 3 by 3 grid over a tile, x
 * and y from 0 to 2 with y growing downwards: a floor runs along y = 2, a rising slope from (0, 2)
 * to (2, 0), a falling one from (0, 0) to (2, 2). The tests pick the anchor where a path enters or
 * leaves a tile, chain anchors inside a tile, and turn an anchor into world units.
 */
#include "game/visual/markers/PathAnchors.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

using namespace PathSurface;

TEST(PathAnchorsTest, EntryAndExitAnchorsByLinkKindAndSurface)
{
    struct Case
    {
        const char* name;
        iVector2 anchor;
        iVector2 expected;
    };
    // The tile the path goes on to. It lies right of (2, 1) and straight above (3, 2), so it
    // serves both the walk off the floor and the jumps.
    const iVector2 later(3, 1);
    const Case cases[] = {
        {"ladder onto a floor", EntryAnchor(PathLink::kLadder, kFloor, -1, false), iVector2(1, 2)},
        {"ladder onto a slope", EntryAnchor(PathLink::kLadder, kRising, -1, false), iVector2(1, 1)},
        {"drop onto a floor", EntryAnchor(PathLink::kDrop, kFloor, 1, true), iVector2(1, 2)},
        {"drop onto a falling slope", EntryAnchor(PathLink::kDrop, kFalling, 1, true), iVector2(1, 1)},
        {"drop onto a rising slope", EntryAnchor(PathLink::kDrop, kRising, 1, true), iVector2(1, 1)},
        {"jump up from a floor", ExitAnchor(PathLink::kJumpUp, later, kFloor, iVector2(3, 2)),
         iVector2(1, 2)},
        {"jump up from a slope", ExitAnchor(PathLink::kJumpUp, later, kFalling, iVector2(3, 2)),
         iVector2(1, 1)},
        {"walk off a floor to the right", ExitAnchor(0, later, kFloor, iVector2(2, 1)), iVector2(2, 2)},
        {"walk up a rising slope's top", ExitAnchor(0, iVector2(3, 0), kRising, iVector2(2, 1)),
         iVector2(2, 0)},
        {"walk off a rising slope's foot", ExitAnchor(0, iVector2(1, 1), kRising, iVector2(2, 1)),
         iVector2(0, 2)},
        {"walk off a falling slope's top", ExitAnchor(0, iVector2(1, 0), kFalling, iVector2(2, 1)),
         iVector2(0, 0)},
        {"walk off a falling slope's foot", ExitAnchor(0, iVector2(3, 1), kFalling, iVector2(2, 1)),
         iVector2(2, 2)},
        {"a walk into a floor from the left", EntryAnchor(0, kFloor, -1, false), iVector2(0, 2)},
        {"straight above", SideAnchor(kFloor, 0, true), iVector2(1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.anchor, c.expected);
    }
}

TEST(PathAnchorsTest, ChainsRunAlongJoinedSurfacesOnly)
{
    TileAnchors tile;
    const auto floor = SurfaceAnchors(kFloor);
    const auto rising = SurfaceAnchors(kRising);
    AddAnchorChain(tile, floor);
    AddAnchorChain(tile, rising);
    std::vector<iVector2> chain;
    // The two surfaces share the bottom-left anchor.
    FindAnchorChain(tile, iVector2(2, 2), iVector2(2, 0), chain);
    EXPECT_EQ(chain, (std::vector<iVector2>{{2, 2}, {1, 2}, {0, 2}, {1, 1}, {2, 0}}));
    FindAnchorChain(tile, iVector2(1, 1), iVector2(1, 1), chain);
    EXPECT_EQ(chain, (std::vector<iVector2>{{1, 1}}));
    // The vector still holds the previous result here, so a search that finds nothing has to empty
    // it as well.
    FindAnchorChain(tile, iVector2(2, 2), iVector2(0, 0), chain);
    EXPECT_TRUE(chain.empty()) << "no surface reaches the top-left";
    FindAnchorChain(tile, iVector2(0, 0), iVector2(2, 2), chain);
    EXPECT_TRUE(chain.empty()) << "nor starts there";
}

TEST(PathAnchorsTest, AnchorsSitOnAHalfTileGrid)
{
    EXPECT_EQ(AnchorPoint(iVector2(2, 3), iVector2(0, 0)), fpVector2(240, 180));
    // A tile is 120 by 60, so an anchor step is 60 across and 30 down: 2 * 120 + 60 = 300 and 3 *
    // 60 + 2 * 30 = 240.
    EXPECT_EQ(AnchorPoint(iVector2(2, 3), iVector2(1, 2)), fpVector2(300, 240));
    EXPECT_EQ(AnchorPoint(iVector2(-1, 0), iVector2(2, 1)), fpVector2(0, 30));
}

} // namespace
} // namespace vek
