#include "game/definitions/presentation/PointerDefinition.h"
#include "game/hud/PointerVisual.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../engine/graphics/gl/GLTestContext.h"
#include "../../../support/ScreenFrame.h"
#include "../../visual/VisualizerFixture.h"

namespace vek {
namespace {

using test::PixelNear;

// A quarter of the layout: one pixel per four virtual units.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr uint32_t kClear = 0xFF806040u;
constexpr uint8_t kBackground[4] = {0x40, 0x60, 0x80, 0xFF};

// The sample pointers' art is a warm yellow; the background is blue.
::testing::AssertionResult IsPointerArt(const RgbaImage& image, int x, int y)
{
    const uint8_t* p = &image.pixels[static_cast<size_t>((y * image.size.x + x) * 4)];
    if (p[0] > 200 && p[1] > 150 && p[2] < 100)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
}

class PointerGLTest : public test::VisualizerFixture
{
protected:
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        // The world camera shows world (0, 0) to (1920, 1080) on the whole layout.
        world->Camera.position = fpVector2(960.0f, 540.0f);
        world->Camera.viewport = fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        world->Camera.UpdateTransform();
    }

    // A settled pointer of the sample "hint" (its crosshair 30 units above the target, its arrow 25 inside
    // the edge at full size).
    void AddPointer(uint32_t id, fpVector2 target)
    {
        auto pointer = std::make_unique<PointerVisual>(PointerDefinition::GetTable().Find("hint"));
        pointer->SetTarget(target);
        pointer->SetPhaseScale(1.0f);
        pointer->SetView(world->Camera.visibleRect, world->Camera.view);
        pointer->Update(UpdateInfo{0.0f, 0.0, false});
        world->Pointers[World::PointerKey("hint", id)] = std::move(pointer);
    }
};

TEST_F(PointerGLTest, ACrosshairRingsAnOnScreenTargetAndAnArrowPointsAtAnOffScreenOne)
{
    AddPointer(1, fpVector2(600.0f, 500.0f));
    AddPointer(2, fpVector2(6000.0f, 540.0f));
    m_assets.UploadPending();
    const RgbaImage image =
        test::DrawTargetFrame(kClear, [this](DrawContext& context) { visualizer->RenderOverlay(context); });

    // The crosshair (a ring 48 units across, 12 px) centres 30 units above (600, 500): (600, 470), pixel
    // (150, 117.5).
    EXPECT_TRUE(PixelNear(image, 150, 117, kBackground)) << "the ring is hollow";
    for (const auto& [dx, dy] : {std::pair{5, 0}, {-5, 0}, {0, 5}, {0, -5}})
        EXPECT_TRUE(IsPointerArt(image, 150 + dx, 117 + dy)) << dx << " " << dy;
    EXPECT_TRUE(PixelNear(image, 150, 125, kBackground)) << "nothing at the target itself";

    // The arrow (48 x 32 units, pointing right) centres 20 + 25 units inside the right edge at the
    // centre's height: (1875, 540), pixel (468.75, 135). Its head lies toward the target.
    EXPECT_TRUE(IsPointerArt(image, 466, 135)) << "the shaft";
    EXPECT_TRUE(IsPointerArt(image, 470, 133)) << "the head, wide";
    EXPECT_TRUE(PixelNear(image, 466, 133, kBackground)) << "beside the thin shaft";
    EXPECT_TRUE(PixelNear(image, 477, 135, kBackground)) << "not on the screen's edge";
    EXPECT_TRUE(PixelNear(image, 240, 135, kBackground)) << "nothing at the centre";
}

} // namespace
} // namespace vek
