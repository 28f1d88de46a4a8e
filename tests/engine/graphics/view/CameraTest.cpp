/*
 * Checks the view mathematics: orthographic and perspective cameras, the order of matrix and
 * affine products, and the growth of bounding boxes. The camera tests project known points with
 * the view-projection matrix and compare them with clip-space corners. Points are treated as row
 * vectors throughout, so the left operand of a product acts first.
 */
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/view/BoundingBox.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/view/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vek {
namespace {

// Clip-space x, y after the perspective divide.
fpVector2 ToNdc(const fpMatrix4& m, const fpVector3& p)
{
    // The point multiplies the matrix from the left, so elements 12, 13 and 15 hold the constant
    // parts of x, y and w. Clip z is not computed because no test needs it.
    const float x = p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12];
    const float y = p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13];
    const float w = p.x * m.m[3] + p.y * m.m[7] + p.z * m.m[11] + m.m[15];
    return {x / w, y / w};
}

TEST(Camera, OrthoMapsTheRectangleOntoClipSpaceWithYDownWhenFlipped)
{
    const fpRect rect(100.0f, 50.0f, 400.0f, 200.0f);
    struct Case
    {
        bool flipY;
        fpVector2 point;
        fpVector2 ndc;
    };
    // The rectangle spans x 100 to 500 and y 50 to 250. With flipY its top edge lands on +1,
    // without it on -1, and the centre (300, 150) maps to the origin.
    const Case cases[] = {
        {true, {100.0f, 50.0f}, {-1.0f, 1.0f}},  {true, {500.0f, 250.0f}, {1.0f, -1.0f}},
        {true, {300.0f, 150.0f}, {0.0f, 0.0f}},  {false, {100.0f, 50.0f}, {-1.0f, -1.0f}},
        {false, {500.0f, 250.0f}, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Camera camera = Camera::CreateOrtho(fpMatrix4::Identity(), rect, c.flipY, -1024.0f, 1024.0f);
        const fpVector2 ndc = ToNdc(camera.GetViewProjection(), fpVector3(c.point.x, c.point.y, 0.0f));
        EXPECT_TRUE(ndc.EqualsWithin(c.ndc, 1e-5f))
            << c.flipY << " " << c.point.x << " -> " << ndc.x << "," << ndc.y;
    }
}

TEST(Camera, ThePerspectiveWorldCameraShowsExactlyItsViewRectangleAtDepthZero)
{
    Screen::SetScreens({Screen(iVector2(1920, 1080))});
    const fpRect view(1000.0f, 400.0f, 1600.0f, 900.0f);
    const float w = view.width;
    // Moves the view's centre (1800, 850) to the origin and the plane z = 0 to a distance of 1600,
    // then negates y and z. World y therefore points down on screen, and the plane ends up at z =
    // -1600 in front of the camera.
    const fpMatrix4 v =
        MultiplyMatrix4(MakeTranslation(-(view.x + w / 2.0f), -(view.y + view.height / 2.0f), w),
                        MakeScale(1.0f, -1.0f, -1.0f));
    DrawContext context;
    // Half the angle has a tangent of 0.5, so at distance 1600 the half width is 800, exactly half
    // the view. The height fits as well because the 1920x1080 screen has the 16:9 shape of the
    // 1600x900 view.
    const Camera camera = Camera::CreatePerspective(context, v, 2.0f * std::atan(0.5f), w / 2.0f, 20.0f * w);
    const fpMatrix4 mvp = camera.GetViewProjection();
    EXPECT_TRUE(ToNdc(mvp, fpVector3(view.x, view.y, 0.0f)).EqualsWithin(fpVector2(-1.0f, 1.0f), 1e-4f));
    EXPECT_TRUE(
        ToNdc(mvp, fpVector3(view.Right(), view.Bottom(), 0.0f)).EqualsWithin(fpVector2(1.0f, -1.0f), 1e-4f));
    Screen::SetScreens({});
}

TEST(MatrixMath, ProductsApplyTheirLeftOperandFirst)
{
    // Scaling first takes (1, 1) to (2, 3), and the move then gives (12, 23). The opposite order
    // would give (22, 63).
    const fpMatrix4 scaleThenMove =
        MultiplyMatrix4(MakeScale(2.0f, 3.0f, 1.0f), MakeTranslation(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(TransformPoint(scaleThenMove, fpVector2(1.0f, 1.0f)), fpVector2(12.0f, 23.0f));
    fpMatrix4 aliased = MakeScale(2.0f, 3.0f, 1.0f);
    // The output is also the left operand, so the product must not read elements it has already
    // overwritten.
    MultiplyMatrix4(aliased, MakeTranslation(10.0f, 20.0f, 0.0f), aliased);
    EXPECT_EQ(aliased, scaleThenMove);
    EXPECT_EQ(Matrix4Zero(), fpMatrix4{});
    EXPECT_EQ(&Matrix4Zero(), &Matrix4Zero());

    AffineTransform turn;
    turn.linear = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // a quarter turn clockwise on screen
    AffineTransform move;
    move.translation = fpVector3(5.0f, 0.0f, 1.0f);
    // Turning first takes (1, 0) to (0, 1), and the move gives (5, 1). With the operands swapped
    // the point moves to (6, 0) and then turns to (0, 6).
    const AffineTransform both = ComposeTransform(turn, move);
    EXPECT_EQ(both.Apply(fpVector2(1.0f, 0.0f)), fpVector2(5.0f, 1.0f));
    EXPECT_EQ(ComposeTransform(move, turn).Apply(fpVector2(1.0f, 0.0f)), fpVector2(0.0f, 6.0f));
    EXPECT_EQ(both.translation.z, 1.0f);
}

TEST(BoundingBox, ExtendingGrowsAnEmptyBoxToTheRectangles)
{
    BoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    // An empty box starts with its minimum at plus infinity, so the first rectangle replaces it
    // without a special case.
    EXPECT_TRUE(std::isinf(box.minX) && box.minX > 0.0f);
    ExtendBounds(box, fpRect(10.0f, 20.0f, 5.0f, 5.0f));
    ExtendBounds(box, fpRect(-3.0f, 22.0f, 1.0f, 10.0f));
    EXPECT_FALSE(box.IsEmpty());
    // The edges are minima and maxima over both rectangles: x runs from -3 to 10 + 5 = 15, and y
    // from 20 to 22 + 10 = 32.
    EXPECT_EQ(box, (BoundingBox{-3.0f, 20.0f, 15.0f, 32.0f}));
}

} // namespace
} // namespace vek
