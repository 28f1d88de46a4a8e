/*
 * Builds small Box2D worlds, draws them through DebugDrawPhysics into an offscreen frame and
 * probes single pixels for the expected colours. AddBox takes pixel sizes and converts them to
 * metres, DrawWorld queues the outlines and rings in the fixture's DebugDraw, and rendering turns
 * that queue into an image. The projection maps one world pixel to one frame pixel, so test
 * coordinates can be read directly as pixel positions. The world is not stepped, so bodies stay
 * where they were placed.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/view/Screen.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "game/battle/physics/DebugDrawPhysics.h"
#include "game/world/tilemap/WorldUnits.h"

#include "../../../support/ScreenFrame.h"

#include <box2d/box2d.h>

namespace vek {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 120;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint8_t kBackground[4] = {0, 0, 0, 255};
constexpr uint8_t kRed[4] = {255, 0, 0, 255};
constexpr uint8_t kMagenta[4] = {255, 0, 255, 255};
constexpr uint8_t kGreen[4] = {0, 255, 0, 255};

b2Vec2 Metres(float x, float y)
{
    return {x * kPixelsToMetres, y * kPixelsToMetres};
}

// The frame shows world pixels one to one; the physics view is its left half.
class PhysicsDebugGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        draw.SetProjection(fpRect(0.0f, 0.0f, float(kWidth), float(kHeight)));
    }

    // The half sizes are what SetAsBox expects: a half of {40, 20} round (60, 60) covers x 20 to
    // 100 and y 40 to 80. The world owns the returned body, so the reference holds as long as the
    // world and the body do.
    b2Body& AddBox(b2BodyType type, fpVector2 centre, fpVector2 half)
    {
        b2BodyDef definition;
        definition.type = type;
        definition.position = Metres(centre.x, centre.y);
        b2Body& body = *world.CreateBody(&definition);
        b2PolygonShape box;
        box.SetAsBox(half.x * kPixelsToMetres, half.y * kPixelsToMetres);
        body.CreateFixture(&box, 1.0f);
        return body;
    }

    // The view passed here is 240 wide while the frame is 480, which leaves the right half to show
    // whether something outside the view was drawn.
    RgbaImage Draw()
    {
        DebugDrawPhysics::Get().DrawWorld(world, draw, {}, fpRect(0.0f, 0.0f, 240.0f, float(kHeight)));
        return test::DrawTargetFrame(kClear, [this](DrawContext& context) { draw.Render(context); });
    }

    // Lines land within a pixel of where they are drawn, by the rasteriser's rounding.
    static ::testing::AssertionResult Near(const RgbaImage& image, int x, int y, const uint8_t (&colour)[4])
    {
        // Searches the 3 x 3 block round the point, so the callers keep their probes at least one
        // pixel inside the frame.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (test::PixelNear(image, x + dx, y + dy, colour))
                    return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no such colour around (" << x << ", " << y << ")";
    }

    b2World world{b2Vec2(0.0f, 0.0f)};
    DebugDraw draw{nullptr, nullptr};
};

TEST_F(PhysicsDebugGLTest, ShapesInTheViewAreRedOutlinesAndBodiesRingedByWhetherTheySleep)
{
    // A resting wall 80 x 40 round (60, 60), a falling crate 40 x 40 round (180, 60) and a floor chain.
    AddBox(b2_staticBody, {60.0f, 60.0f}, {40.0f, 20.0f});
    AddBox(b2_dynamicBody, {180.0f, 60.0f}, {20.0f, 20.0f});
    // A default body definition is static and sits at the origin, so the chain's points are world
    // positions.
    b2BodyDef ground;
    b2Body& floor = *world.CreateBody(&ground);
    b2ChainShape chain;
    const b2Vec2 points[] = {Metres(0.0f, 100.0f), Metres(240.0f, 100.0f)};
    // The last two arguments are ghost vertices, which smooth collisions at the ends and are not
    // part of the chain. They lie at x -120 and 360, so drawing the one on the right would light
    // the row at y 100 beyond 240.
    chain.CreateChain(points, 2, Metres(-120.0f, 100.0f), Metres(360.0f, 100.0f));
    floor.CreateFixture(&chain, 0.0f);
    // Right of the view: neither its outline nor its ring is drawn.
    AddBox(b2_dynamicBody, {360.0f, 60.0f}, {20.0f, 20.0f});

    const RgbaImage image = Draw();
    EXPECT_TRUE(Near(image, 60, 40, kRed)) << "the wall's top";
    EXPECT_TRUE(Near(image, 20, 60, kRed)) << "its left side";
    EXPECT_TRUE(test::PixelNear(image, 40, 60, kBackground)) << "inside it";
    // The probe is 3 pixels right of the body's centre, where its ring passes; the wall's own
    // outline is at least 20 pixels away.
    EXPECT_TRUE(Near(image, 63, 60, kGreen)) << "a static body never wakes";
    EXPECT_TRUE(Near(image, 200, 60, kRed)) << "the crate's right side";
    EXPECT_TRUE(Near(image, 183, 60, kMagenta)) << "the crate is awake";
    EXPECT_TRUE(Near(image, 120, 100, kRed)) << "the chain";
    // This box would span x 340 to 380 and y 40 to 80, so the probe sits on its top edge and the
    // next one on its ring.
    EXPECT_TRUE(test::PixelNear(image, 360, 40, kBackground)) << "outside the view";
    EXPECT_TRUE(test::PixelNear(image, 363, 60, kBackground));
    EXPECT_TRUE(test::PixelNear(image, 300, 100, kBackground)) << "the chain stays a segment";
}

TEST_F(PhysicsDebugGLTest, TheShapesMoveByTheOffsetAndLastOneFrame)
{
    AddBox(b2_staticBody, {60.0f, 60.0f}, {40.0f, 20.0f});
    DebugDrawPhysics::Get().DrawWorld(world, draw, {20.0f, 0.0f}, fpRect(0.0f, 0.0f, 240.0f, float(kHeight)));
    RgbaImage image = test::DrawTargetFrame(kClear, [this](DrawContext& context) { draw.Render(context); });
    // The wall's left edge is at 60 - 40 = 20 and the offset of 20 brings it to 40.
    EXPECT_TRUE(Near(image, 40, 60, kRed)) << "the left side moved by 20";
    EXPECT_TRUE(test::PixelNear(image, 20, 60, kBackground));
    // Drawn for their frame and the next update's: two updates later nothing is left.
    draw.Update(0.1f);
    // Rendering does not use up the queue; the updates age it, and the second one is needed before
    // the shapes are gone.
    draw.Update(0.1f);
    image = test::DrawTargetFrame(kClear, [this](DrawContext& context) { draw.Render(context); });
    EXPECT_TRUE(test::PixelNear(image, 40, 60, kBackground));
}

} // namespace
} // namespace vek
