/*
 * Drives a pointer over a fixed camera view and checks its scale, its bob and its drawn quads: an
 * arrow at the edge for a target out of view, a crosshair for one in view. A pointer is made with
 * a target and a view, stepped so that its phase scale and the draw scale derived from it settle,
 * then drawn into a recording batch whose vertices are turned back into centre, diagonal and
 * angle. Tests that need other definition values set them before they make the pointer. The
 * textures are loaded up front, because drawing does not load them.
 */
#include "game/hud/PointerVisual.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/presentation/PointerDefinition.h"

#include "../../support/RecordingDraw.h"
#include "../../support/TempFolder.h"
#include "../../support/TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The camera shows (100, 50) to (500, 250) of the world at screen (0, 0) to (400, 200).
const fpRect kView(100.0f, 50.0f, 400.0f, 200.0f);
// The middle of kView: 100 + 400 / 2 and 50 + 200 / 2.
const fpVector2 kCentre(300.0f, 150.0f);
// Matches the arrow image the fixture writes, so a drawn diagonal is expected to be this length
// times the draw scale.
const fpVector2 kArrowSize(16.0f, 8.0f);

// Place, size and turn of one drawn quad, recovered from its four corners.
struct DrawnQuad
{
    fpVector2 centre;
    // Of the diagonal from the first corner to the last.
    float diagonal = 0.0f;
    float angle = 0.0f;
};

class PointerVisualTest : public ::testing::Test
{
protected:
    // The screens are global state, so the one set for these tests is removed again.
    ~PointerVisualTest() override { Screen::SetScreens({}); }

    PointerVisualTest()
    {
        test::WriteImage(m_bundle.Path() / "Bundle/Pointers/arrow.png",
                         test::SolidImage(16, 8, {255, 0, 0, 255}));
        test::WriteImage(m_bundle.Path() / "Bundle/Pointers/cross.png",
                         test::SolidImage(8, 8, {0, 255, 0, 255}));
        // The images are on disk before the file handler is pointed at them and the textures are
        // fetched.
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
        // The results are not needed here: fetching and uploading makes both textures ready for
        // Draw, which only looks them up.
        m_textures.GetTexture("Pointers/arrow");
        m_textures.GetTexture("Pointers/cross");
        m_textures.UploadPending();
        definition->Arrow = const_string_ref("Pointers/arrow");
        definition->Crosshair = const_string_ref("Pointers/cross");
    }

    std::unique_ptr<PointerVisual> Make(fpVector2 target)
    {
        auto pointer = std::make_unique<PointerVisual>(definition);
        pointer->SetTarget(target);
        // Moves the view's corner to the screen's origin: the world point (300, 150) lands at
        // (200, 100).
        pointer->SetView(kView, MakeTranslation(-kView.x, -kView.y, 0.0f));
        return pointer;
    }
    void Step(PointerVisual& pointer, float dt)
    {
        // Runs on across the pointers of a test; the bob is computed from this time and not from
        // the step.
        m_time += dt;
        pointer.Update(UpdateInfo{dt, m_time, false});
    }
    // Brings the phase scale to exactly `scale` through an update, so that the draw scale follows.
    void SettleAt(PointerVisual& pointer, float scale)
    {
        const float dt = 0.004f;
        // The update takes speed times dt off again: at 25 a second and 0.004 s that is 0.1, so
        // 1.5 is reached from 1.6.
        pointer.SetPhaseScale(scale + definition->ScaleDownSpeed * dt);
        Step(pointer, dt);
    }
    std::vector<DrawnQuad> Draw(PointerVisual& pointer)
    {
        m_draw.quads.Reset();
        pointer.Draw(m_draw.context, m_textures);
        std::vector<DrawnQuad> quads;
        for (int32_t i = 0; i < m_draw.quads.GetQuadCount(); ++i) {
            const auto& v = m_draw.quads.GetQuad(i).vertices;
            // The mean of the corners is the centre whatever the rotation.
            fpVector2 sum;
            for (const auto& vertex : v)
                sum = sum + fpVector2(vertex.x, vertex.y);
            // Corners 0 and 3 are opposite. An unrotated 8 by 8 crosshair gives pi / 4, the 16 by
            // 8 arrow atan2(8, 16), about 0.46, and a rotation adds to that.
            const fpVector2 diagonal(v[3].x - v[0].x, v[3].y - v[0].y);
            quads.push_back({sum / 4.0f, diagonal.Length(), std::atan2(diagonal.y, diagonal.x)});
        }
        return quads;
    }

    test::TempFolder m_bundle;
    // Before the draw context, which reads the first screen.
    bool m_screens = (Screen::SetScreens({Screen(iVector2(400, 200))}), true);
    test::RecordingDraw m_draw;
    TextureHandler m_textures;
    std::shared_ptr<PointerDefinition> definition = std::make_shared<PointerDefinition>();
    double m_time = 0.0;
};

TEST_F(PointerVisualTest, ItZoomsInThenPulsesBetweenMinAndFull)
{
    const auto pointer = Make(kCentre);
    EXPECT_EQ(pointer->GetPhaseScale(), 10.0f);
    // 10 down to 1 at 25 a second is 0.36 s: 21.6 frames.
    for (int frame = 1; frame <= 21; ++frame)
        Step(*pointer, kFrame);
    // 21 frames take off 21 / 60 * 25 = 8.75. The next would go to about 0.83 and is stopped at 1.
    EXPECT_NEAR(pointer->GetPhaseScale(), 1.25f, 1e-4f);
    EXPECT_EQ(pointer->GetDrawScale(), pointer->GetPhaseScale()) << "the zoom-in draws at the phase scale";
    Step(*pointer, kFrame);
    EXPECT_EQ(pointer->GetPhaseScale(), 1.0f) << "it stops at 1";

    // Down to 0.8 at 0.4 a second takes half a second, then back up in as long.
    std::vector<int> turns;
    float previous = 1.0f;
    bool falling = true;
    for (int frame = 1; frame <= 150; ++frame) {
        Step(*pointer, kFrame);
        const float s = pointer->GetPhaseScale();
        SCOPED_TRACE(frame);
        ASSERT_GE(s, 0.8f);
        ASSERT_LE(s, 1.0f);
        EXPECT_NEAR(pointer->GetDrawScale(), s * s * (3.0f - 2.0f * s), 1e-5f) << "the pulse is eased";
        // True when the movement goes against the current direction: a rise while falling, or a
        // frame without a rise while rising.
        if ((s > previous) == falling) {
            turns.push_back(frame);
            falling = !falling;
        }
        previous = s;
    }
    ASSERT_GE(turns.size(), 2u);
    EXPECT_NEAR(turns[0], 31, 1) << "the first low";
    EXPECT_NEAR(turns[1] - turns[0], 30, 1) << "back at full size";
    EXPECT_EQ(pointer->GetBounceOffset(), 0.0f) << "no bob without a bounce height";
}

TEST_F(PointerVisualTest, TheBobFollowsTheRunningTimeAndGrowsTheDrawScale)
{
    definition->BounceHeight = 12.0f;
    definition->BounceRate = 1.5f;
    definition->BounceScale = 0.5f;
    const auto pointer = Make(kCentre);
    pointer->SetPhaseScale(1.0f);
    // 40 frames are one whole bob: at a rate of 1.5 the |cos| repeats every 2/3 s, going from 12
    // down to 0 at frame 20 and back.
    for (int frame = 1; frame <= 40; ++frame) {
        Step(*pointer, kFrame);
        SCOPED_TRACE(frame);
        const float offset = 12.0f * static_cast<float>(std::fabs(std::cos(m_time * 1.5 * std::numbers::pi)));
        EXPECT_NEAR(pointer->GetBounceOffset(), offset, 1e-4f);
        const float s = pointer->GetPhaseScale();
        // The eased pulse grows with the bob by up to BounceScale: at the top, an offset of 12,
        // the factor is 1 + 0.5 = 1.5.
        EXPECT_NEAR(pointer->GetDrawScale(), (3 * s * s - 2 * s * s * s) * (1.0f + offset * 0.5f / 12.0f),
                    1e-4f);
    }
}

TEST_F(PointerVisualTest, AMinOfOneOrMoreHoldsThePulseAtFullSize)
{
    // With a min of 1 the range from min to full is empty, so a share computed by dividing by it
    // would not be finite; the share has to come out as 1.
    for (const float min : {1.0f, 1.5f}) {
        SCOPED_TRACE(min);
        definition->ScaleMin = min;
        const auto pointer = Make(fpVector2(2000.0f, 150.0f));
        pointer->SetPhaseScale(1.0f);
        for (int frame = 0; frame < 30; ++frame)
            Step(*pointer, kFrame);
        EXPECT_EQ(pointer->GetPhaseScale(), 1.0f);
        EXPECT_EQ(pointer->GetDrawScale(), 1.0f);
        EXPECT_EQ(pointer->GetPulseShare(false), 1.0f);
        const std::vector<DrawnQuad> quads = Draw(*pointer);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_TRUE(std::isfinite(quads[0].centre.x));
        EXPECT_NEAR(quads[0].centre.x, kView.Right() - 20.0f - 25.0f - kView.x, 1e-3f)
            << "25 inside the edge";
    }
}

TEST_F(PointerVisualTest, AnOffScreenTargetGetsAnArrowThatFliesInToTheEdge)
{
    // Straight right of the centre, far out: the inner rectangle's right edge is 20 inside the view's.
    const float edge = kView.Right() - 20.0f;
    struct Case
    {
        const char* name;
        float phase;
        // World units beyond the crossing, toward the target.
        float beyond;
    };
    // The pulse share at phase 1.5, not held to 1: q = 3.5 gives 12.25 * (3 - 7) = -49, so the
    // arrow is 1225 beyond the edge. At phase 1.1 the share is 1.5 and the factor 0; at phase 1
    // both are 1 and the arrow stands 25 inside.
    const float q = (1.5f - 0.8f) / 0.2f;
    for (const Case& c :
         {Case{"on the crossing", 1.1f, 0.0f}, Case{"beyond it", 1.5f, -25.0f * q * q * (3 - 2 * q)},
          Case{"inside it", 1.0f, -25.0f}}) {
        SCOPED_TRACE(c.name);
        const auto pointer = Make(fpVector2(5000.0f, kCentre.y));
        SettleAt(*pointer, c.phase);
        const std::vector<DrawnQuad> quads = Draw(*pointer);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].centre.x, edge + c.beyond - kView.x, 0.05f)
            << "on the screen, by the view matrix";
        EXPECT_NEAR(quads[0].centre.y, kCentre.y - kView.y, 1e-3f);
        EXPECT_NEAR(quads[0].diagonal, pointer->GetDrawScale() * kArrowSize.Length(), 1e-3f);
    }

    // Below the centre, the arrow turns a quarter clockwise and stands on the bottom edge.
    const auto down = Make(fpVector2(kCentre.x, 5000.0f));
    SettleAt(*down, 1.1f);
    const std::vector<DrawnQuad> quads = Draw(*down);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].centre.y, kView.Bottom() - 20.0f - kView.y, 0.05f);
    EXPECT_NEAR(quads[0].angle, std::atan2(kArrowSize.y, kArrowSize.x) + std::numbers::pi_v<float> / 2,
                1e-4f);
}

TEST_F(PointerVisualTest, AnOnScreenTargetGetsTheCrosshairAboveIt)
{
    definition->ScaleHeight = 10.0f;
    definition->CrosshairOffset = fpVector2(4.0f, -30.0f);
    // On the screen this is (100, 50), so the crosshair is expected at (104, 10): lifted by 10,
    // then offset by (4, -30).
    const fpVector2 target(200.0f, 100.0f);
    const auto pointer = Make(target);
    SettleAt(*pointer, 1.0f);
    std::vector<DrawnQuad> quads = Draw(*pointer);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].centre.x, target.x - kView.x + 4.0f, 1e-3f);
    EXPECT_NEAR(quads[0].centre.y, target.y - 10.0f - kView.y - 30.0f, 1e-3f)
        << "lifted by Height, then Offset";
    EXPECT_NEAR(quads[0].angle, std::numbers::pi_v<float> / 4, 1e-4f) << "unrotated";

    // At Min the lift is gone; while zooming in it holds at full lift (clamped).
    pointer->SetPhaseScale(0.8f);
    Step(*pointer, kFrame);
    ASSERT_EQ(pointer->GetPhaseScale(), 0.8f);
    quads = Draw(*pointer);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].centre.y, target.y - kView.y - 30.0f, 1e-3f);

    // Zooming in at 2, the drawn point is half way (3a^2 - 2a^3 of a = 1/2) from the view's centre.
    SettleAt(*pointer, 2.0f);
    quads = Draw(*pointer);
    ASSERT_EQ(quads.size(), 1u);
    // (250, 125) in the world, which with lift and offset is (154, 35) on the screen.
    const fpVector2 halfWay = kCentre + (target - kCentre) * 0.5f;
    EXPECT_NEAR(quads[0].centre.x, halfWay.x - kView.x + 4.0f, 1e-3f);
    EXPECT_NEAR(quads[0].centre.y, halfWay.y - 10.0f - kView.y - 30.0f, 1e-3f);
}

TEST_F(PointerVisualTest, AMissingTextureDrawsNothingForItsSide)
{
    struct Case
    {
        const char* name;
        const char* arrow;
        const char* crosshair;
        fpVector2 target;
    };
    // The texture of the other side is valid in each row, so an empty result also shows that one
    // is not drawn in place of the other.
    for (const Case& c : {Case{"no arrow, off screen", "", "Pointers/cross", {5000.0f, 150.0f}},
                          Case{"arrow not cached", "Pointers/missing", "Pointers/cross", {5000.0f, 150.0f}},
                          Case{"no crosshair, on screen", "Pointers/arrow", "", kCentre},
                          Case{"crosshair not cached", "Pointers/arrow", "Pointers/gone", kCentre}}) {
        SCOPED_TRACE(c.name);
        definition->Arrow = const_string_ref(c.arrow);
        definition->Crosshair = const_string_ref(c.crosshair);
        const auto pointer = Make(c.target);
        SettleAt(*pointer, 1.0f);
        EXPECT_TRUE(Draw(*pointer).empty());
    }
    EXPECT_TRUE(m_textures.FindTexture("Pointers/missing").IsEmpty()) << "the draw loads nothing";
}

TEST_F(PointerVisualTest, TheSafeAreaShrinksTheInnerRectangle)
{
    definition->ViewportInflation = -10.0f;
    const auto pointer = Make(kCentre);
    const fpRect inner = pointer->GetInnerRect(0.1f);
    // 10 plus a tenth of the half width (20) and of the half height (10).
    EXPECT_EQ(inner, fpRect(kView.x + 30.0f, kView.y + 20.0f, kView.width - 60.0f, kView.height - 40.0f));
}

} // namespace
} // namespace vek
