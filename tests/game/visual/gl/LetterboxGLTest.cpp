/*
 * Draws the overlay pass alone over a flat background and probes single pixels for the black bars
 * that come in while a battle is frozen. Time moves only through Frames, and DrawOverlay then
 * reads the state reached, so each image belongs to a known number of steps. The bars are checked
 * half way in and at rest, and a battle that isn't frozen runs equally long as the control.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/textures/PngWriter.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../support/FrameFolder.h"
#include "../../../support/ScreenFrame.h"
#include "../VisualizerFixture.h"

#include <cstdlib>
#include <filesystem>

namespace vek {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;
// Packed with red in the lowest byte, so 0xFF806040 is the byte row 40 60 80 FF of kBackground;
// change the two together.
constexpr uint32_t kClear = 0xFF806040u;
constexpr uint8_t kBackground[4] = {0x40, 0x60, 0x80, 0xFF};
constexpr uint8_t kBlack[4] = {0, 0, 0, 255};

class LetterboxGLTest : public test::VisualizerFixture
{
protected:
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        // A quarter of the layout: four virtual units a pixel.
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
    }

    RgbaImage DrawOverlay()
    {
        return test::DrawTargetFrame(kClear,
                                     [this](DrawContext& context) { visualizer->RenderOverlay(context); });
    }
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            Frame(1.0f / 60.0f);
    }
};

TEST_F(LetterboxGLTest, AFrozenBattleGetsBlackBarsOfTheFramedAspectAndLeavesTheMiddle)
{
    Freeze(2);
    Frames(30);
    // Half way in: 1 - 0.5 squared of 60 units is 45, 11.25 px.
    const RgbaImage easing = DrawOverlay();
    // At 11.25 px rows 0 to 10 are covered whole, while the centre of row 11, at 11.5, lies
    // outside the bar. The bottom bar mirrors this from y 258.75, so row 259 is black and row 258
    // is not.
    EXPECT_TRUE(test::PixelNear(easing, kWidth / 2, 10, kBlack));
    EXPECT_TRUE(test::PixelNear(easing, kWidth / 2, 11, kBackground)) << "still coming in";
    EXPECT_TRUE(test::PixelNear(easing, kWidth / 2, kHeight - 11, kBlack));
    EXPECT_TRUE(test::PixelNear(easing, kWidth / 2, kHeight - 12, kBackground));

    // With the 30 before, 70 steps or about 1.17 seconds, past the end of the easing.
    Frames(40);
    const RgbaImage image = DrawOverlay();
    std::filesystem::create_directories(test::FrameFolder());
    EXPECT_TRUE(WritePng((test::FrameFolder() / "letterbox_frozen.png").string(), image));
    // "Visualizer.LetterBoxingAspectRatio" 2.0 on the 1920 x 1080 layout: (1080 - 960) / 2 = 60 units, 15 px.
    const int bar = 15;
    for (int x = 0; x < kWidth; x += 7) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(test::PixelNear(image, x, 0, kBlack));
        EXPECT_TRUE(test::PixelNear(image, x, bar - 1, kBlack));
        EXPECT_TRUE(test::PixelNear(image, x, bar, kBackground)) << "the top bar ends there";
        EXPECT_TRUE(test::PixelNear(image, x, kHeight / 2, kBackground)) << "the middle untouched";
        EXPECT_TRUE(test::PixelNear(image, x, kHeight - bar - 1, kBackground));
        EXPECT_TRUE(test::PixelNear(image, x, kHeight - bar, kBlack)) << "the bottom bar starts there";
        EXPECT_TRUE(test::PixelNear(image, x, kHeight - 1, kBlack));
    }
}

TEST_F(LetterboxGLTest, AnUnfrozenBattleDrawsNoBars)
{
    // As many steps as the frozen battle takes to bring its bars to rest, so bars drawn here by
    // mistake would have had time to show.
    Frames(70);
    const RgbaImage image = DrawOverlay();
    for (int y = 0; y < kHeight; y += 5)
        EXPECT_TRUE(test::PixelNear(image, kWidth / 2, y, kBackground)) << y;
}

} // namespace
} // namespace vek
