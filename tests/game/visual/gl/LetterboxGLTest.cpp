#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/textures/PngWriter.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../support/ScreenFrame.h"
#include "../VisualizerFixture.h"

#include <cstdlib>
#include <filesystem>

namespace vek {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

// Where a run of ./test keeps what the tests leave for a person to look at; the system's temporaries else.
std::filesystem::path FrameFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path home =
        data && *data ? std::filesystem::path(data).parent_path() : std::filesystem::temp_directory_path();
    return home / "frames";
}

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
};

TEST_F(LetterboxGLTest, AFrozenBattleGetsBlackBarsOfTheFramedAspectAndLeavesTheMiddle)
{
    Freeze(2);
    for (int frame = 0; frame < 70; ++frame)
        Frame(1.0f / 60.0f);
    const uint32_t clear = 0xFF806040u;
    const RgbaImage image =
        test::DrawTargetFrame(clear, [&](DrawContext& context) { visualizer->RenderOverlay(context); });
    std::filesystem::create_directories(FrameFolder());
    EXPECT_TRUE(WritePng((FrameFolder() / "letterbox_frozen.png").string(), image));

    // "Visualizer.LetterBoxingAspectRatio" 2.0 on the 1920 x 1080 layout: (1080 - 960) / 2 = 60 units, 15 px.
    const int bar = 15;
    const uint8_t black[4] = {0, 0, 0, 255};
    const uint8_t background[4] = {0x40, 0x60, 0x80, 0xFF};
    for (int x = 0; x < kWidth; x += 7) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(test::PixelNear(image, x, 0, black));
        EXPECT_TRUE(test::PixelNear(image, x, bar - 1, black));
        EXPECT_TRUE(test::PixelNear(image, x, bar, background)) << "the top bar ends there";
        EXPECT_TRUE(test::PixelNear(image, x, kHeight / 2, background)) << "the middle untouched";
        EXPECT_TRUE(test::PixelNear(image, x, kHeight - bar - 1, background));
        EXPECT_TRUE(test::PixelNear(image, x, kHeight - bar, black)) << "the bottom bar starts there";
        EXPECT_TRUE(test::PixelNear(image, x, kHeight - 1, black));
    }
}

TEST_F(LetterboxGLTest, AnUnfrozenBattleDrawsNoBars)
{
    for (int frame = 0; frame < 70; ++frame)
        Frame(1.0f / 60.0f);
    const RgbaImage image =
        test::DrawTargetFrame(0xFF806040u, [&](DrawContext& context) { visualizer->RenderOverlay(context); });
    const uint8_t background[4] = {0x40, 0x60, 0x80, 0xFF};
    for (int y = 0; y < kHeight; y += 5)
        EXPECT_TRUE(test::PixelNear(image, kWidth / 2, y, background)) << y;
}

} // namespace
} // namespace vek
