/*
 * Checks the mapping between world pixels and minimap units, and the two clamps that keep views
 * and focus points in bounds. A MiniMapFrame is built from a scale, the widget's area, the world
 * point at its centre and a pixel snap flag, and its conversions and cull window all follow from
 * these. ClampViewCentre runs before a frame is built and picks the view centre, so its test feeds
 * the result into a frame and checks where the camera lands.
 */
#include "game/hud/minimap/MiniMapFrame.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// A 300 x 150 map at (100, 50), scale 2: 0.3 units per world pixel.
const fpRect kArea(100.0f, 50.0f, 300.0f, 150.0f);

TEST(MiniMapFrameTest, TheViewCentreSitsOnTheAreasCentre)
{
    const MiniMapFrame frame(2.0f, kArea, fpVector2(1000.0f, 500.0f), false);
    EXPECT_FLOAT_EQ(frame.UnitsPerPixel(), 0.3f);
    EXPECT_EQ(frame.ToMap(fpVector2(1000.0f, 500.0f)), fpVector2(250.0f, 125.0f));
    // 100 pixels right and 100 up of the view centre are 30 units each, so (250, 125) becomes
    // (280, 95). ToWorld must undo this; its tolerance is wider because dividing by 0.3 magnifies
    // rounding.
    const fpVector2 map = frame.ToMap(fpVector2(1100.0f, 400.0f));
    EXPECT_NEAR(map.x, 280.0f, 1e-3f);
    EXPECT_NEAR(map.y, 95.0f, 1e-3f);
    const fpVector2 back = frame.ToWorld(map);
    EXPECT_NEAR(back.x, 1100.0f, 1e-2f);
    EXPECT_NEAR(back.y, 400.0f, 1e-2f);
}

TEST(MiniMapFrameTest, PixelSnapStepsPointsInTwentiesAndFloorsTheOrigin)
{
    const fpVector2 view(1001.5f, 500.5f);
    const MiniMapFrame snapped(2.0f, kArea, view, true);
    const MiniMapFrame exact(2.0f, kArea, view, false);
    // The exact origin is the area's centre less the scaled view: 250 - 1001.5 * 0.3 = -50.45,
    // floored to -51. Flooring goes down for negative values too, where truncation would give -50.
    EXPECT_EQ(snapped.Origin().x, std::floor(exact.Origin().x));
    EXPECT_EQ(snapped.Origin().y, std::floor(exact.Origin().y));
    struct Case
    {
        float world;
        float snapped;
    };
    // Points go to the nearest multiple of 20, with halves away from zero: 1010 / 20 = 50.5 rounds
    // to 51 and gives 1020, while -10 / 20 = -0.5 rounds to -1 and gives -20.
    for (const Case& c : {Case{1009.0f, 1000.0f}, Case{1010.0f, 1020.0f}, Case{1029.9f, 1020.0f},
                          Case{-10.0f, -20.0f}, Case{-9.0f, 0.0f}}) {
        SCOPED_TRACE(c.world);
        EXPECT_FLOAT_EQ(snapped.ToMap(fpVector2(c.world, 0.0f)).x, snapped.Origin().x + c.snapped * 0.3f);
    }
    EXPECT_FLOAT_EQ(snapped.ToMapExact(fpVector2(1009.0f, 0.0f)).x, exact.Origin().x + 1009.0f * 0.3f)
        << "the camera's corners are neither snapped nor floored";
}

TEST(MiniMapFrameTest, TheCullWindowIsTheViewWithAMargin)
{
    const MiniMapFrame frame(2.0f, kArea, fpVector2(1000.0f, 500.0f), false);
    const fpRect& cull = frame.CullWindow();
    // The area shows 300 / 0.3 = 1000 by 150 / 0.3 = 500 world pixels, so half a view is 500 by
    // 250. The margin is 240 on the left and right and 300 above and below, giving a window from
    // (260, -50) to (1740, 1050).
    EXPECT_NEAR(cull.x, 1000.0f - 500.0f - 240.0f, 1e-2f);
    EXPECT_NEAR(cull.y, 500.0f - 250.0f - 300.0f, 1e-2f);
    EXPECT_NEAR(cull.width, 1000.0f + 480.0f, 1e-2f);
    EXPECT_NEAR(cull.height, 500.0f + 600.0f, 1e-2f);
    EXPECT_TRUE(frame.InCullWindow(fpVector2(cull.x + 1.0f, cull.Bottom() - 1.0f)));
    EXPECT_FALSE(frame.InCullWindow(fpVector2(cull.x - 1.0f, 500.0f)));
    EXPECT_FALSE(frame.InCullWindow(fpVector2(1000.0f, cull.Bottom() + 1.0f)));
}

TEST(MiniMapFrameTest, ClampingTheViewKeepsTheCameraRectangleInsideTheArea)
{
    // Has to match the frames of scale 2 built below, since the clamp and the frame must agree on
    // units per pixel.
    const float b = 0.3f;
    // A 200 x 100 camera rectangle is drawn 60 x 30 units.
    struct Case
    {
        const char* name;
        fpVector2 view;
        float margin;
        fpVector2 expected;
    };
    const fpRect camera(900.0f, 450.0f, 200.0f, 100.0f);
    // With the view at x = 500 the camera's right edge, 1100, would be drawn at 250 + 600 * 0.3 =
    // 430, past the area's right edge at 400. The view moves to 1100 - 150 / 0.3 = 600, the
    // nearest centre that fits. A margin of 50 leaves 100 units from centre to edge, hence 1100 -
    // 100 / 0.3, about 766.7.
    const Case cases[] = {
        {"inside already", {1000.0f, 500.0f}, 0.0f, {1000.0f, 500.0f}},
        {"camera beyond the right", {500.0f, 500.0f}, 0.0f, {1100.0f - 150.0f / b, 500.0f}},
        {"camera beyond the top", {1000.0f, 800.0f}, 0.0f, {1000.0f, 450.0f + 75.0f / b}},
        {"with a margin", {500.0f, 500.0f}, 50.0f, {1100.0f - 100.0f / b, 500.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fpVector2 view = ClampViewCentre(c.view, camera, kArea, c.margin, b);
        EXPECT_NEAR(view.x, c.expected.x, 0.05f);
        EXPECT_NEAR(view.y, c.expected.y, 0.05f);
        const MiniMapFrame frame(2.0f, kArea, view, false);
        const fpVector2 low = frame.ToMap(fpVector2(camera.x, camera.y));
        const fpVector2 high = frame.ToMap(fpVector2(camera.Right(), camera.Bottom()));
        EXPECT_GE(low.x, kArea.x + c.margin - 0.01f);
        EXPECT_GE(low.y, kArea.y + c.margin - 0.01f);
        EXPECT_LE(high.x, kArea.Right() - c.margin + 0.01f);
        EXPECT_LE(high.y, kArea.Bottom() - c.margin + 0.01f);
    }

    // Wider than the area: the right edge wins.
    const fpRect wide(0.0f, 450.0f, 2000.0f, 100.0f);
    // The camera is 2000 * 0.3 = 600 units wide in an area of 300, so both edges cannot hold. The
    // view ends at 2000 - 500 = 1500, and the left edge hangs out of the area.
    const fpVector2 view = ClampViewCentre({1000.0f, 500.0f}, wide, kArea, 0.0f, b);
    const MiniMapFrame frame(2.0f, kArea, view, false);
    EXPECT_NEAR(frame.ToMap(fpVector2(wide.Right(), 0.0f)).x, kArea.Right(), 0.01f);
}

TEST(MiniMapFrameTest, FocusPointsStayWithinReachOfTheShips)
{
    const fpRect ships(0.0f, 0.0f, 2100.0f, 1050.0f);
    const fpVector2 viewport(1050.0f, 420.0f);
    struct Case
    {
        fpVector2 point;
        fpVector2 expected;
    };
    // A point may leave the ships' bounds by the viewport divided by 2.1: 1050 / 2.1 = 500
    // sideways and 420 / 2.1 = 200 up or down. So x runs from -500 to 2600 and y from -200 to
    // 1250, and a point within that range comes back unchanged.
    for (const Case& c :
         {Case{{-1000.0f, 5000.0f}, {-500.0f, 1250.0f}}, Case{{3000.0f, -900.0f}, {2600.0f, -200.0f}},
          Case{{700.0f, 300.0f}, {700.0f, 300.0f}}}) {
        const fpVector2 clamped = ClampToShips(c.point, ships, viewport);
        EXPECT_NEAR(clamped.x, c.expected.x, 0.01f);
        EXPECT_NEAR(clamped.y, c.expected.y, 0.01f);
    }
}

} // namespace
} // namespace vek
