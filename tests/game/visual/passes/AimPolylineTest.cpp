/*
 * Checks how BuildAimPolyline turns a path into coloured points: it returns whether the limit cut
 * the line, drops points too close together, and fades alpha with the distance travelled.
 */
#include "game/visual/passes/AimPolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vek {
namespace {

uint32_t Alpha(uint32_t packed)
{
    // The packed colour keeps alpha in its highest byte, so the shift gives 0 to 255.
    return packed >> 24;
}

TEST(AimPolylineTest, ALineLongerThanItsLimitEndsInATransparentPointAtTheLimit)
{
    // 300 px in all, a point half a pixel after the second one, the limit at 200.
    const std::vector<fpVector2> points = {fpVector2(0, 0), fpVector2(100, 0), fpVector2(100.5f, 0),
                                           fpVector2(300, 0)};
    std::vector<PolylinePoint> line;
    EXPECT_TRUE(BuildAimPolyline(points, Color4(1, 1, 1, 1), 200.0f, line));
    ASSERT_EQ(line.size(), 3u) << "the point within a pixel is dropped";
    EXPECT_EQ(line[0].position, fpVector2(0, 0));
    EXPECT_EQ(Alpha(line[0].color), 255u);
    EXPECT_EQ(line[1].position, fpVector2(100, 0));
    // 1 - (100 / 200)^4 = 0.9375.
    EXPECT_NEAR(Alpha(line[1].color), 0.9375 * 255, 1.0);
    EXPECT_NEAR(line[2].position.x, 200.0f, 1e-3f);
    // The whole colour is zero, not just its alpha: the other channels are scaled down with it.
    EXPECT_EQ(line[2].color, 0u) << "transparent at the cut";
}

TEST(AimPolylineTest, ALineShorterThanItsLimitIsNotCutAndFadesByItsLength)
{
    struct Case
    {
        float limit;
        bool cut;
        size_t points;
    };
    // The path is 200 px long, and a limit of exactly 200 already counts as a cut. A limit of 100
    // falls on the middle point and must not add a second one there. Under 400 the end keeps 1 -
    // (200 / 400)^4 = 0.9375 of its alpha.
    const Case cases[] = {{400.0f, false, 3}, {200.0f, true, 3}, {100.0f, true, 2}, {50.0f, true, 2}};
    const std::vector<fpVector2> points = {fpVector2(0, 0), fpVector2(0, 100), fpVector2(0, 200)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        std::vector<PolylinePoint> line;
        EXPECT_EQ(BuildAimPolyline(points, Color4(1, 0, 0, 1), c.limit, line), c.cut);
        ASSERT_EQ(line.size(), c.points);
        if (c.cut) {
            EXPECT_NEAR(line.back().position.y, c.limit, 1e-3f);
        } else {
            EXPECT_NEAR(Alpha(line.back().color), (1.0 - std::pow(200.0 / c.limit, 4.0)) * 255, 1.0);
        }
    }
}

} // namespace
} // namespace vek
