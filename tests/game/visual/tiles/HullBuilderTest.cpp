/*
 * Builds hull outlines from small text maps and checks which border pieces appear, where they
 * stand and in what order they are listed. A test turns rows of characters into a map with
 * test::HullShip, runs it through Build into the shared hull member, and then picks quads out by
 * their texture with Shows, Count and Of. Those lookups use the textures of the current folder, so
 * a test that swaps the pieces calls UseFolder before Build. Two tests also call LoadHullTextures
 * and CleanOffsetContour directly.
 */
#include "game/visual/tiles/HullBuilder.h"

#include "engine/foundation/math/Random.h"

#include "../../../support/LogCapture.h"
#include "HullFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vek {
namespace {

class HullBuilderTest : public ::testing::Test
{
protected:
    bool Build(const TileMap& map)
    {
        // A new generator with a fixed seed on each call gives a build the same random numbers
        // however many builds the test ran before. The hull and the cache carry over between
        // calls.
        Random random(5);
        return BuildHullVisual(map, hull, folder->textures, cache, random);
    }
    void UseFolder(std::vector<test::HullFolder::Piece> pieces)
    {
        // Quads built before this carry the earlier folder's textures, so Shows is only meaningful
        // after another Build.
        folder = std::make_unique<test::HullFolder>(pieces);
    }
    bool Shows(const HullQuad& quad, const std::string& piece)
    {
        const Texture texture = folder->textures.GetTexture("Hull/" + piece);
        // Pieces may share one physical texture, so the region's x tells them apart. This needs
        // pieces in the same texture to start at different x positions.
        return quad.texture.physical == texture.physical && quad.texture.region.x == texture.region.x;
    }
    int32_t Count(const std::string& piece)
    {
        int32_t count = 0;
        for (const HullQuad& quad : hull.quads)
            count += Shows(quad, piece) ? 1 : 0;
        return count;
    }
    std::vector<const HullQuad*> Of(const std::string& piece)
    {
        std::vector<const HullQuad*> found;
        for (const HullQuad& quad : hull.quads)
            if (Shows(quad, piece))
                found.push_back(&quad);
        return found;
    }

    // Declared first, so the generator exists before the other members are made and is shut down
    // after they are destroyed.
    test::GlobalRandom globalRandom;
    std::unique_ptr<test::HullFolder> folder = std::make_unique<test::HullFolder>(test::HullPieces());
    HullBuildCache cache;
    HullVisual hull;
};

// The outline point a cap stands at: the first cap 10 px before it, the far one ending 10 px after it, both
// 5 px inside.
fpVector2 CapPoint(const HullQuad& cap, bool far)
{
    // p3 to p2 runs along the edge and p1 to p3 runs inwards. For a first cap on an edge running
    // right from (240, 60), p3 is (230, 65), and 10 along and 5 outwards give (240, 60) back. A
    // far cap 64 wide ending at x 360 has p3.x = 306, and 306 + 54 = 360.
    const fpVector2 along = Normalized(cap.p2 - cap.p3);
    const fpVector2 inward = Normalized(cap.p3 - cap.p1);
    const float width = (cap.p2 - cap.p3).Length();
    return far ? cap.p3 - 5.0f * inward + (width - 10.0f) * along : cap.p3 - 5.0f * inward + 10.0f * along;
}

const std::vector<std::string> kBlock = {"......", ".####.", ".####.", ".####.", "......"};
// The middle cell's top and bottom are the only edges: holes beside it are filled but not outlined.
const std::vector<std::string> kTwoPointContours = {".....", ".o#o.", "....."};
const std::vector<std::string> kHoleOnTheEdge = {".....", ".#o#.", ".###.", "....."};
const std::vector<std::string> kNotch = {".......", ".#...#.", ".#...#.", ".#####.", "......."};
const std::vector<std::string> kStep = {"......", ".##...", ".####.", ".####.", "......"};

TEST_F(HullBuilderTest, WithoutAHullDefinitionNothingIsBuilt)
{
    // A leftover quad, so that the empty lists below show that a refused build also clears the
    // hull.
    hull.quads.emplace_back();
    std::unique_ptr<TileMap> map = test::HullShip(kBlock, nullptr);
    EXPECT_FALSE(Build(*map));
    EXPECT_TRUE(hull.quads.empty());
    EXPECT_TRUE(hull.frontDecals.empty());
    EXPECT_TRUE(hull.backDecals.empty());
}

TEST_F(HullBuilderTest, EachOutlineGetsItsPieces)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        int32_t caps;
        int32_t outerCorners;
        int32_t innerCorners;
        int32_t steps;
    };
    // The first point of a closed outline holds both caps and gets no corner: the block has 4
    // corners and shows 3, the notch has 6 outer ones and shows 5. The step shape has 5 outer and
    // 1 inner; without the first point 4 outer ones remain, and the diagonal replaces the inner
    // and one outer corner, leaving 3 and 0. The outline opened by the hole keeps all 4, since its
    // ends are not corners.
    const Case cases[] = {
        {"a block: its first point is no corner", kBlock, 2, 3, 0, 0},
        {"two contours of two points", kTwoPointContours, 4, 0, 0, 0},
        {"a hole on the edge opens the outline", kHoleOnTheEdge, 2, 4, 0, 0},
        {"a notch", kNotch, 2, 5, 2, 0},
        {"a one-cell step", kStep, 2, 3, 0, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<TileMap> map = test::HullShip(each.rows);
        // The hull member is reused from case to case and the counts are exact, so a build has to
        // drop the quads of the one before.
        ASSERT_TRUE(Build(*map));
        EXPECT_EQ(Count("border_end"), each.caps);
        EXPECT_EQ(Count("corner_out"), each.outerCorners);
        EXPECT_EQ(Count("corner_in"), each.innerCorners);
        EXPECT_EQ(Count("diagonal_sw_ne") + Count("diagonal_se_nw"), each.steps);
        for (const HullQuad& quad : hull.quads) {
            const fpRect bounds = HullQuad::ComputeBounds(quad);
            EXPECT_EQ(quad.bounds.x, bounds.x);
            EXPECT_EQ(quad.bounds.width, bounds.width);
        }
    }
}

TEST_F(HullBuilderTest, ABorderRunNeedsItsWidthAndStartsThirtyPixelsBeforeItsStart)
{
    // Each contour is 120 long with caps: L = 120 - 55 + 60 - 55 = 70.
    struct Case
    {
        int32_t width;
        int32_t quads;
    };
    // A border 71 wide does not fit a run of 70, so that contour stays without one. At 70 it fits
    // exactly once per contour, and the list holds both contours, hence twice the count.
    for (const Case& each : {Case{71, 0}, Case{70, 1}}) {
        SCOPED_TRACE(each.width);
        UseFolder(test::HullPieces(each.width));
        std::unique_ptr<TileMap> map = test::HullShip(kTwoPointContours);
        ASSERT_TRUE(Build(*map));
        const std::vector<const HullQuad*> borders = Of("border");
        ASSERT_EQ(int32_t(borders.size()), 2 * each.quads);
        if (each.quads == 0)
            continue;
        // The top edge runs right from (240, 60); its run starts at 240 + 55 - 30, 5 px inside.
        EXPECT_FLOAT_EQ(borders[0]->p3.x, 265.0f);
        EXPECT_FLOAT_EQ(borders[0]->p3.y, 65.0f);
        EXPECT_FLOAT_EQ(borders[0]->p2.x, 335.0f) << "25 px short of the end";
        // y grows downwards and p1 lies the border's height of 32 outside p3: 65 - 32 = 33.
        EXPECT_FLOAT_EQ(borders[0]->p1.y, 33.0f) << "its height outwards";
        // The bottom edge runs left from (360, 120).
        EXPECT_FLOAT_EQ(borders[1]->p3.x, 335.0f);
        EXPECT_FLOAT_EQ(borders[1]->p3.y, 115.0f);
    }
}

TEST_F(HullBuilderTest, TheCapsOfAClosedContourMeetAtItsFirstPointAndTheRunsStopShortOfIt)
{
    std::unique_ptr<TileMap> map = test::HullShip(kBlock);
    ASSERT_TRUE(Build(*map));
    ASSERT_GE(hull.quads.size(), 3u);
    const HullQuad& first = hull.quads[0];
    const HullQuad& last = hull.quads[1];
    ASSERT_TRUE(Shows(first, "border_end"));
    ASSERT_TRUE(Shows(last, "border_end"));
    // The two caps lie along different edges, one leaving the closing point and one arriving at
    // it. Their corners therefore differ, and only the points CapPoint works back to can be
    // compared.
    const fpVector2 start = CapPoint(first, false);
    EXPECT_NEAR((CapPoint(last, true) - start).Length(), 0.0f, 1e-3f) << "both caps at the closing point";
    EXPECT_EQ(last.s0, first.s1) << "the far cap is mirrored";
    EXPECT_EQ(last.s1, first.s0);

    const std::vector<const HullQuad*> borders = Of("border");
    ASSERT_FALSE(borders.empty());
    const fpVector2 firstAlong = Normalized(first.p2 - first.p3);
    const fpVector2 lastAlong = Normalized(last.p2 - last.p3);
    // The run starts 55 px into the edge less 30, so 25 px after the closing point, and the last
    // run ends 25 px before it. Each distance is measured along its own cap's direction because
    // the two edges meet at an angle.
    EXPECT_NEAR(Dot(borders.front()->p3 - start, firstAlong), 25.0f, 1e-3f);
    EXPECT_NEAR(Dot(start - borders.back()->p2, lastAlong), 25.0f, 1e-3f);
}

TEST_F(HullBuilderTest, WithoutACapTextureTheRunStartsThirtyPixelsBeforeTheFirstPoint)
{
    UseFolder(test::HullPieces(70, false));
    std::unique_ptr<TileMap> map = test::HullShip(kTwoPointContours);
    ASSERT_TRUE(Build(*map));
    EXPECT_EQ(Count("border_end"), 0);
    // L = 120 + 60 = 180: k = ceil(110 / 15) = 8 steps of 13.75, nine quads from 240 - 30.
    const std::vector<const HullQuad*> borders = Of("border");
    // The run reaches 30 px past both points, from 210 to 390. The first border covers 70 of the
    // 180 px and 110 remain. A step may be at most 70 - 55 = 15, so 8 steps of 110 / 8 = 13.75 are
    // taken and the second border starts at 223.75.
    ASSERT_EQ(borders.size(), 18u);
    EXPECT_FLOAT_EQ(borders[0]->p3.x, 210.0f);
    EXPECT_FLOAT_EQ(borders[1]->p3.x, 223.75f);
    EXPECT_FLOAT_EQ(borders[8]->p2.x, 390.0f);
}

TEST_F(HullBuilderTest, AHoleOnTheEdgeEndsTheOutlineWithACapOnEitherSideOfIt)
{
    std::unique_ptr<TileMap> map = test::HullShip(kHoleOnTheEdge);
    ASSERT_TRUE(Build(*map));
    ASSERT_TRUE(Shows(hull.quads[0], "border_end"));
    ASSERT_TRUE(Shows(hull.quads[1], "border_end"));
    const fpVector2 ends[] = {CapPoint(hull.quads[0], false), CapPoint(hull.quads[1], true)};
    for (const fpVector2& end : ends) {
        EXPECT_NEAR(end.y, 60.0f, 1e-3f);
        EXPECT_TRUE(std::fabs(end.x - 240.0f) < 1e-3f || std::fabs(end.x - 360.0f) < 1e-3f) << end.x;
    }
    // The loop accepts either side of the hole for each cap, so this check rules out both standing
    // on the same side. The real distance is 360 - 240 = 120.
    EXPECT_GT(std::fabs(ends[0].x - ends[1].x), 100.0f);
}

TEST_F(HullBuilderTest, TheInnerCornerFoundLaterStandsFirstAndIsDrawnLast)
{
    std::unique_ptr<TileMap> map = test::HullShip(kNotch);
    ASSERT_TRUE(Build(*map));
    // An inner corner goes to the front of the list, so the one found later ends up at index 0.
    // DrawHullQuads walks the list backwards and therefore draws index 0 last.
    ASSERT_TRUE(Shows(hull.quads[0], "corner_in"));
    ASSERT_TRUE(Shows(hull.quads[1], "corner_in"));
    // The outline runs clockwise from the left, so the notch's left corner comes first.
    EXPECT_GT(hull.quads[0].bounds.x, 400.0f);
    // The notch covers columns 2 to 4, so its sides stand at x 240 and x 600, and 400 separates
    // the two corners.
    EXPECT_LT(hull.quads[1].bounds.x, 400.0f);
    EXPECT_TRUE(Shows(hull.quads[2], "border_end"));
    EXPECT_TRUE(Shows(hull.quads.back(), "corner_out"));
}

TEST_F(HullBuilderTest, AOneCellStepGetsADiagonalPieceBesideItsLowerCorner)
{
    std::unique_ptr<TileMap> map = test::HullShip(kStep);
    ASSERT_TRUE(Build(*map));
    const std::vector<const HullQuad*> steps = Of("diagonal_sw_ne");
    ASSERT_EQ(steps.size(), 1u);
    // At (360, 120) the bisector's normal points to 7 pi / 4: flipped both ways, moved by (-35, 20).
    EXPECT_FLOAT_EQ(steps[0]->bounds.x, 325.0f);
    // The 128 x 64 piece is set against the corner and then moved: x = 360 - 35 = 325 and y = 120
    // - 64 + 20 = 76.
    EXPECT_FLOAT_EQ(steps[0]->bounds.y, 76.0f);
    EXPECT_FLOAT_EQ(steps[0]->bounds.width, 128.0f);
    EXPECT_FLOAT_EQ(steps[0]->bounds.height, 64.0f);
    // The double flip shows only in the swapped texture coordinates; the bounds would be the same
    // without it.
    EXPECT_GT(steps[0]->s0, steps[0]->s1);
    EXPECT_GT(steps[0]->t0, steps[0]->t1);
}

TEST_F(HullBuilderTest, TexturesLoadInTheirOrderAndTheCapIsOptional)
{
    struct Case
    {
        const char* name;
        std::vector<test::HullFolder::Piece> pieces;
        bool loads;
        bool diagonalsLoaded;
    };
    std::vector<test::HullFolder::Piece> noCornerOut = test::HullPieces();
    std::erase_if(noCornerOut, [](const auto& piece) { return piece.name == "corner_out"; });
    // Neighbouring borders overlap by up to 55 px. A border 56 wide still advances by 56 - 55 = 1
    // px, while one 55 wide advances by 0 and could never cover a run, so loading refuses it.
    const Case cases[] = {
        {"every piece", test::HullPieces(), true, true},
        {"no cap", test::HullPieces(128, false), true, true},
        {"no outer corner: the later slots stay empty", noCornerOut, false, false},
        {"a border 56 wide", test::HullPieces(56), true, true},
        {"a border 55 wide cannot advance", test::HullPieces(55), false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        UseFolder(each.pieces);
        test::LogCapture log;
        HullTextureSet set;
        EXPECT_EQ(LoadHullTextures(set, *test::TestHull(), folder->textures), each.loads);
        EXPECT_EQ(!set[kHullDiagonalSeNw].IsEmpty(), each.diagonalsLoaded);
        // Only the 55 px case has the full number of pieces and still fails, since leaving out the
        // outer corner lowers the count. The message about the width is expected for that case
        // alone.
        if (each.pieces.size() == test::HullPieces().size() && !each.loads) {
            EXPECT_TRUE(log.Has({"border of hull", "55 px"}));
        }
        std::unique_ptr<TileMap> map = test::HullShip(kBlock);
        EXPECT_EQ(Build(*map), each.loads);
        // The hull still holds the quads of the previous case, so a failed build must empty it.
        EXPECT_EQ(hull.quads.empty(), !each.loads);
    }
}

TEST_F(HullBuilderTest, ACleanedOffsetContourKeepsItsEnds)
{
    using Points = std::vector<fpVector2>;
    struct Case
    {
        const char* name;
        Points in;
        Points out;
    };
    // Both ends stay whatever their neighbours are; only points between them can go. In the last
    // case (100, 1) turns the line by about 1.15 degrees, which counts as straight, while (10, 0)
    // in the first case turns it by about 26.6 degrees and is kept.
    const Case cases[] = {
        {"a repeated point goes", {{0, 0}, {0, 0}, {10, 0}, {20, 5}}, {{0, 0}, {10, 0}, {20, 5}}},
        {"a point in line goes", {{0, 0}, {5, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"an end equal to its neighbour stays", {{0, 0}, {10, 0}, {10, 0}}, {{0, 0}, {10, 0}, {10, 0}}},
        {"an end in line stays", {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
        {"nearly in line goes", {{0, 0}, {100, 1}, {200, 0}}, {{0, 0}, {200, 0}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(CleanOffsetContour(each.in), each.out);
    }
}

} // namespace
} // namespace vek
