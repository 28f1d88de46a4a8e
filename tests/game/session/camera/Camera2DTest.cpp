/*
 * Exercises the camera's derived state: the view matrix, its inverse and the visible world
 * rectangle that UpdateTransform computes from position, zoom, viewport and the snap flag. Most
 * tests build a camera through MakeCamera and compare those results with hand-worked numbers or
 * with the general matrix functions. The later ones cover the edges: a singular matrix, a zoom of
 * zero, and clamping to bounds the view may not fit.
 */
#include "game/session/camera/Camera2D.h"
#include "engine/graphics/view/MatrixMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vek {
namespace {

// UpdateTransform runs last because view, inverseView and visibleRect reflect the inputs as they
// stood at that call. A test that changes a field afterwards must call it again.
Camera2D MakeCamera(fpVector2 position, float zoom, fpRect viewport, bool pixelSnap = false)
{
    Camera2D camera;
    camera.position = position;
    camera.zoom = zoom;
    camera.viewport = viewport;
    camera.pixelSnap = pixelSnap;
    camera.UpdateTransform();
    return camera;
}

void ExpectRect(const fpRect& actual, const fpRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The tolerance is absolute per element, so callers choose it by the size of their numbers: 1e-4
// where translations reach the hundreds, 1e-5 for a matrix of small integers.
void ExpectIdentity(const fpMatrix4& m, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i], fpMatrix4::Identity().m[i], tolerance) << "element " << i;
}

TEST(Camera2D, StartsAtTheOriginUnzoomedWithNothingVisible)
{
    // No UpdateTransform here, so these are the values a camera holds before its first update.
    const Camera2D camera;
    EXPECT_FALSE(camera.pixelSnap);
    EXPECT_EQ(camera.requestedZoom, 1.0f);
    EXPECT_EQ(camera.zoom, 1.0f);
    EXPECT_EQ(camera.position, fpVector2Zero());
    EXPECT_EQ(camera.viewport, fpRectZero());
    EXPECT_EQ(camera.visibleRect, fpRectZero());
}

// The translation is -position * zoom + viewport centre, rounded halves away from zero when snapped.
TEST(Camera2D, PixelSnapRoundsHalvesAwayFromZero)
{
    // A 5 x 5 viewport has its centre at 2.5, so positions 0 and 5 land exactly on the halves 2.5
    // and -2.5. Rounding by floor(x + 0.5) would turn -2.5 into -2 and fail the second row. The
    // last row has no tie: 2.5 - 0.4 = 2.1 gives 2, and 2.5 + 0.6 = 3.1 gives 3.
    const struct
    {
        fpVector2 position;
        bool snap;
        fpVector2 translation;
    } cases[] = {
        {{0.0f, 0.0f}, true, {3.0f, 3.0f}},  {{5.0f, 5.0f}, true, {-3.0f, -3.0f}},
        {{0.0f, 0.0f}, false, {2.5f, 2.5f}}, {{5.0f, 5.0f}, false, {-2.5f, -2.5f}},
        {{0.4f, -0.6f}, true, {2.0f, 3.0f}},
    };
    for (const auto& c : cases) {
        const Camera2D camera = MakeCamera(c.position, 1.0f, {0.0f, 0.0f, 5.0f, 5.0f}, c.snap);
        EXPECT_FLOAT_EQ(camera.view.m[12], c.translation.x) << c.position.x << (c.snap ? " snapped" : "");
        EXPECT_FLOAT_EQ(camera.view.m[13], c.translation.y) << c.position.y << (c.snap ? " snapped" : "");
    }
}

TEST(Camera2D, VisibleRectangleIsTheViewportSeenThroughTheZoom)
{
    // At zoom 2 the 800 x 600 viewport spans 400 x 300 world units centred on the position, so the
    // left edge is 100 - 200 = -100 and the top 50 - 150 = -100.
    const Camera2D camera = MakeCamera({100.0f, 50.0f}, 2.0f, {0.0f, 0.0f, 800.0f, 600.0f});
    ExpectRect(camera.visibleRect, {-100.0f, -100.0f, 400.0f, 300.0f});
    const fpVector2 centre = TransformPoint(camera.view, fpVector2(100.0f, 50.0f));
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);

    // The viewport's own offset of (100, 20) moves the picture on screen but not the world
    // rectangle, which stays centred on the position: 200 / 0.5 = 400 wide, from -200.
    const Camera2D offset = MakeCamera({0.0f, 0.0f}, 0.5f, {100.0f, 20.0f, 200.0f, 100.0f});
    ExpectRect(offset.visibleRect, {-200.0f, -100.0f, 400.0f, 200.0f});
}

// The view is written out rather than multiplied; it must stay the general product and inverse exactly,
// or drawn frames and hit tests would drift apart by a rounding.
TEST(Camera2D, TheViewAndInverseAreTheGeneralProductAndInverseToTheBit)
{
    const struct
    {
        fpVector2 position;
        float zoom;
        fpRect viewport;
        bool snap;
    } cases[] = {
        {{13.3f, -7.9f}, 0.125f, {10.0f, 20.0f, 641.0f, 479.0f}, false},
        {{1234.567f, 89.01f}, 1.1f, {0.0f, 0.0f, 1920.0f, 1080.0f}, false},
        {{-0.3f, 1e5f}, 3.7f, {5.0f, 7.0f, 333.0f, 111.0f}, true},
        {{960.5f, 540.25f}, 1.0f / 1.1f, {0.0f, 0.0f, 1280.0f, 720.0f}, true},
    };
    for (const auto& c : cases) {
        const Camera2D camera = MakeCamera(c.position, c.zoom, c.viewport, c.snap);
        // Factors apply from left to right: move the position to the origin, scale, then move to
        // the viewport centre. Another order would scale the centre offset too.
        fpMatrix4 view = MultiplyMatrix4(MakeTranslation(-c.position.x, -c.position.y, 0.0f),
                                         MakeScale(c.zoom, c.zoom, 1.0f));
        view = MultiplyMatrix4(view, MakeTranslation(c.viewport.x + c.viewport.width * 0.5f,
                                                     c.viewport.y + c.viewport.height * 0.5f, 0.0f));
        // Rounding comes before the inversion, so the expected inverse belongs to the snapped
        // view.
        if (c.snap) {
            view.m[12] = std::round(view.m[12]);
            view.m[13] = std::round(view.m[13]);
        }
        fpMatrix4 inverse;
        ASSERT_TRUE(Camera2D::InvertMatrix(view, inverse));
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(camera.view.m[i], view.m[i]) << "zoom " << c.zoom << ", view element " << i;
            EXPECT_EQ(camera.inverseView.m[i], inverse.m[i])
                << "zoom " << c.zoom << ", inverse element " << i;
        }
    }
}

TEST(Camera2D, ViewTimesInverseIsTheIdentity)
{
    for (const float zoom : {0.125f, 0.5f, 1.0f, 2.0f, 3.7f}) {
        for (const bool snap : {false, true}) {
            const Camera2D camera = MakeCamera({13.3f, -7.9f}, zoom, {10.0f, 20.0f, 641.0f, 479.0f}, snap);
            ExpectIdentity(MultiplyMatrix4(camera.view, camera.inverseView), 1e-4f);
        }
    }
}

TEST(Camera2D, InvertMatrixInvertsAGeneralMatrixAndRefusesASingularOne)
{
    fpMatrix4 m;
    m.m = {2, 1, 0, 3, 0, 1, 4, 1, 1, 0, 1, 2, 5, 2, 1, 1};
    fpMatrix4 inverse;
    ASSERT_TRUE(Camera2D::InvertMatrix(m, inverse));
    ExpectIdentity(MultiplyMatrix4(m, inverse), 1e-5f);
    ExpectIdentity(MultiplyMatrix4(inverse, m), 1e-5f);

    // Making the second row twice the first forces the determinant to zero.
    fpMatrix4 singular = m;
    for (int column = 0; column < 4; ++column)
        singular.m[4 + column] = 2.0f * singular.m[column];
    // The identity serves as a marker: a refused inversion must leave its output argument as it
    // was.
    fpMatrix4 untouched = fpMatrix4::Identity();
    EXPECT_FALSE(Camera2D::InvertMatrix(singular, untouched));
    EXPECT_EQ(untouched, fpMatrix4::Identity());
}

TEST(Camera2D, ZoomZeroKeepsTheLastInverseAndVisibleRectangle)
{
    Camera2D camera = MakeCamera({10.0f, 10.0f}, 1.0f, {0.0f, 0.0f, 100.0f, 50.0f});
    const fpMatrix4 inverse = camera.inverseView;
    const fpRect visible = camera.visibleRect;
    // A zero scale makes the view singular, so there is no new inverse to store. The previous one
    // must survive, since dividing by zero would spread infinities or NaNs into whatever uses it.
    camera.zoom = 0.0f;
    camera.UpdateTransform();
    EXPECT_EQ(camera.inverseView, inverse);
    EXPECT_EQ(camera.visibleRect, visible);
    for (const float value : camera.inverseView.m)
        EXPECT_TRUE(std::isfinite(value));
}

TEST(Camera2D, ClampToBoundsKeepsTheViewInsideOrCentresItWhereItDoesNotFit)
{
    // The viewport shows 200 x 100 world units at zoom 1.
    const struct
    {
        const char* name;
        fpVector2 position;
        fpRect bounds;
        fpVector2 expected;
    } cases[] = {
        {"inside already", {500.0f, 300.0f}, {0.0f, 0.0f, 1000.0f, 1000.0f}, {500.0f, 300.0f}},
        {"past the top left", {-50.0f, 10.0f}, {0.0f, 0.0f, 1000.0f, 1000.0f}, {100.0f, 50.0f}},
        {"past the bottom right", {990.0f, 990.0f}, {0.0f, 0.0f, 1000.0f, 1000.0f}, {900.0f, 950.0f}},
        {"wider than the bounds", {50.0f, 20.0f}, {0.0f, 0.0f, 100.0f, 400.0f}, {50.0f, 50.0f}},
        {"taller than the bounds", {50.0f, 20.0f}, {0.0f, 0.0f, 1000.0f, 50.0f}, {100.0f, 25.0f}},
        {"both larger, bounds offset", {0.0f, 0.0f}, {40.0f, 60.0f, 20.0f, 10.0f}, {50.0f, 65.0f}},
    };
    for (const auto& c : cases) {
        Camera2D camera = MakeCamera(c.position, 1.0f, {0.0f, 0.0f, 200.0f, 100.0f});
        camera.ClampToBounds(c.bounds);
        EXPECT_NEAR(camera.position.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(camera.position.y, c.expected.y, 1e-3f) << c.name;
        // The visible rectangle starts 100 left of the position. It would still show the old place
        // if clamping moved the position without updating the transform.
        EXPECT_NEAR(camera.visibleRect.x + 100.0f, c.expected.x, 1e-3f) << c.name << ": transform rebuilt";
    }
}

} // namespace
} // namespace vek
