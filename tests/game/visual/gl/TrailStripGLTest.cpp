/*
 * Renders trail strips through ProjectileTrails into a small target and compares single pixels
 * with expected colours. SetUp prepares one trail whose definition and texture stay fixed; each
 * Draw call replaces its points, renders a frame and returns the image. The tests sample that
 * image through Px, which turns layout units into pixels.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/device/BlendMode.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/session/game/ScreenResolution.h"
#include "game/visual/ProjectileTrails.h"

#include "../../../support/ScreenFrame.h"
#include "../VisualizerFixture.h"

#include <initializer_list>

namespace vek {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;
// The lowest byte is red, so this is the same colour that kBackground spells out byte by byte;
// change both together.
constexpr uint32_t kClear = 0xFF806040u;
constexpr uint8_t kBackground[4] = {0x40, 0x60, 0x80, 0xFF};
constexpr uint8_t kWhite[4] = {255, 255, 255, 255};

// A white strip on the white "Trails/streak", 30 units either side of its line, at four units a pixel.
class TrailStripGLTest : public test::VisualizerFixture
{
protected:
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        m_assets.UploadPending();
        definition = std::make_shared<TrailDefinition>();
        definition->Color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
        definition->LifeTime = 1.0f;
        // With both fades at 0, a point of age 0.5 in a lifetime of 1 loses no opacity to its age,
        // so the fading the tests see comes from its place along the strip.
        definition->FadeInTime = 0.0f;
        definition->FadeOutTime = 0.0f;
        trail.definition = definition;
        trail.texture = m_assets.FindTexture("Trails/streak");
        ASSERT_FALSE(trail.texture.IsEmpty());
    }

    RgbaImage Draw(std::initializer_list<fpVector2> at)
    {
        // One test draws twice with the same trail, so the earlier points have to go first.
        trail.points.clear();
        for (const fpVector2& position : at) {
            TrailPoint point;
            point.position = position;
            point.width = 30.0f;
            point.age = 0.5f;
            trail.points.push_back(point);
        }
        return test::DrawTargetFrame(kClear, [this](DrawContext& context) {
            context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
            ProjectileTrails::DrawTrailStrip(trail, *context.quadBatch);
            context.quadBatch->End();
        });
    }
    // Units to pixels.
    static int Px(float units) { return static_cast<int>(units / 4.0f); }

    std::shared_ptr<TrailDefinition> definition;
    VisualTrail trail;
};

TEST_F(TrailStripGLTest, AStraightStripIsOpaqueInTheMiddleAndFadesToNothingAtItsEnds)
{
    const RgbaImage image =
        Draw({fpVector2(200.0f, 540.0f), fpVector2(960.0f, 540.0f), fpVector2(1720.0f, 540.0f)});
    EXPECT_TRUE(test::PixelNear(image, Px(960.0f), Px(540.0f), kWhite)) << "the middle";
    // 208 is two pixels inside the end at 200. Only about 1% of the 760 units to the middle is
    // covered there, which the tolerance of 6 absorbs.
    EXPECT_TRUE(test::PixelNear(image, Px(208.0f), Px(540.0f), kBackground, 6)) << "the start";
    EXPECT_TRUE(test::PixelNear(image, Px(1712.0f), Px(540.0f), kBackground, 6)) << "the end";
    // Half way to an end, half the colour.
    const uint8_t half[4] = {0x9f, 0xaf, 0xbf, 0xFF};
    // 580 is midway between 200 and 960, and red is midway too: (0x40 + 255) / 2 = 159, or 0x9f.
    EXPECT_TRUE(test::PixelNear(image, Px(580.0f), Px(540.0f), half, 6));
    // 40 units are 10 pixels, beyond the 7.5 pixels of the half width.
    EXPECT_TRUE(test::PixelNear(image, Px(960.0f), Px(540.0f + 40.0f), kBackground)) << "past its width";
}

TEST_F(TrailStripGLTest, ASharpTurnLeavesAGapWhereAStraightStripIsSolid)
{
    const fpVector2 corner(1320.0f, 540.0f);
    const RgbaImage straight =
        Draw({fpVector2(200.0f, 540.0f), fpVector2(760.0f, 540.0f), corner, fpVector2(1880.0f, 540.0f)});
    EXPECT_TRUE(test::PixelNear(straight, Px(corner.x), Px(corner.y), kWhite));
    // A right angle: t = 0, well under 0.61.
    const RgbaImage turned =
        Draw({fpVector2(200.0f, 540.0f), fpVector2(760.0f, 540.0f), corner, fpVector2(corner.x, 1000.0f)});
    EXPECT_TRUE(test::PixelNear(turned, Px(760.0f), Px(540.0f), kWhite)) << "the straight part stays solid";
    // Two pixels before the corner on the incoming leg; the next check looks two pixels down the
    // outgoing one.
    EXPECT_TRUE(test::PixelNear(turned, Px(corner.x - 8.0f), Px(corner.y), kBackground, 8)) << "the gap";
    EXPECT_TRUE(test::PixelNear(turned, Px(corner.x), Px(corner.y + 8.0f), kBackground, 8));
}

} // namespace
} // namespace vek
