/*
 * Checks what depends on the process-wide screen list: virtual resolution, pixel snapping, nested
 * scissor clips and screen fades, plus the parsing of blend mode names. A test installs screens
 * with SetScreens, then sets a virtual resolution, which fixes the scale and the visible rectangle
 * that later calls read. Drawing and clipping go to a RecordingDevice installed for the length of
 * the test, whose records are then inspected.
 */
#include "engine/graphics/view/Screen.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/CommonPrimitiveBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/device/Scissor.h"
#include "engine/graphics/view/ScreenFade.h"

#include "../../../support/RecordedShapes.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class ScreenTest : public ::testing::Test
{
protected:
    // Scissor state and screens are global, so both are cleared after each test to keep a failed
    // one from upsetting the next.
    void TearDown() override
    {
        ResetScissor();
        Screen::SetScreens({});
    }
};

TEST_F(ScreenTest, TheVirtualResolutionScalesByHeightOrByTheMinimumWidthAndCentresTheVisibleRectangle)
{
    struct Case
    {
        iVector2 pixels;
        float extraScale;
        float scale;
        fpRect visible;
        float minimumWidth = 0.0f;
    };
    // The scale is pixel height over 1080 times the extra scale, and the visible rectangle is the
    // pixel size divided by that, centred on (960, 540). At 2560x1080 the visible width is 2560,
    // so x starts at 960 - 1280 = -320. At 600x700 the height would show only about 926 units,
    // fewer than 1536, so the scale becomes 600 / 1536, the visible height 700 / 0.390625 = 1792
    // and y 540 - 896 = -356. The extra scale is applied after that choice.
    const Case cases[] = {
        {{1920, 1080}, 1.0f, 1.0f, {0.0f, 0.0f, 1920.0f, 1080.0f}},
        {{1280, 720}, 1.0f, 2.0f / 3.0f, {0.0f, 0.0f, 1920.0f, 1080.0f}},
        {{2560, 1080}, 1.0f, 1.0f, {-320.0f, 0.0f, 2560.0f, 1080.0f}},
        {{1440, 1080}, 1.0f, 1.0f, {240.0f, 0.0f, 1440.0f, 1080.0f}},
        {{1920, 1080}, 0.5f, 0.5f, {-960.0f, -540.0f, 3840.0f, 2160.0f}},
        // Wide enough: the minimum width changes nothing.
        {{1280, 720}, 1.0f, 2.0f / 3.0f, {0.0f, 0.0f, 1920.0f, 1080.0f}, 1536.0f},
        {{1536, 1080}, 1.0f, 1.0f, {192.0f, 0.0f, 1536.0f, 1080.0f}, 1536.0f},
        // Narrower: scaled by the width, showing more than the virtual height.
        {{600, 700}, 1.0f, 600.0f / 1536.0f, {192.0f, -356.0f, 1536.0f, 1792.0f}, 1536.0f},
        {{800, 600}, 0.5f, 800.0f / 1536.0f * 0.5f, {-576.0f, -612.0f, 3072.0f, 2304.0f}, 1536.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.x << "x" << c.pixels.y << " at least " << c.minimumWidth);
        Screen::SetScreens({Screen(c.pixels)});
        Screen::SetVirtualResolution(0, fpVector2(1920.0f, 1080.0f), 1, c.extraScale, c.minimumWidth);
        const Screen& screen = Screen::Get(0);
        EXPECT_FLOAT_EQ(screen.scale, c.scale);
        EXPECT_TRUE(fpVector2(screen.visibleRect.x, screen.visibleRect.y)
                        .EqualsWithin(fpVector2(c.visible.x, c.visible.y), 1e-3f));
        EXPECT_NEAR(screen.visibleRect.width, c.visible.width, 1e-3f);
        EXPECT_NEAR(screen.visibleRect.height, c.visible.height, 1e-3f);
        // The global pixel size is the number of virtual units covered by one pixel, the inverse
        // of the scale.
        EXPECT_FLOAT_EQ(Screen::GetGlobalPixelSize(), 1.0f / c.scale);
    }
}

TEST_F(ScreenTest, SnapToPixelRoundsToTheGlobalPixelSize)
{
    // 540 pixels for 1080 units give a scale of 0.5 and a pixel size of 2, so results are
    // multiples of 2. For example 3.1 / 2 = 1.55 rounds to 2 and gives 4, while 5 / 2 = 2.5 rounds
    // up to 3 and gives 6.
    Screen::SetScreens({Screen(iVector2(960, 540))});
    Screen::SetVirtualResolution(0, fpVector2(1920.0f, 1080.0f), 0, 1.0f);
    EXPECT_EQ(SnapToPixel(fpVector2(3.1f, -2.9f)), fpVector2(4.0f, -2.0f));
    EXPECT_EQ(SnapToPixel(fpVector2(0.9f, 5.0f)), fpVector2(0.0f, 6.0f));
}

TEST_F(ScreenTest, IndicesNameTheLastScreenAndBadIndicesAreRefused)
{
    Screen::SetCount(2);
    EXPECT_EQ(Screen::GetLastIndex(), 1);
    EXPECT_EQ(Screen::GetSecondaryIndex(), 1);
    EXPECT_EQ(Screen::GetTouchScreenIndex(), 0);
    EXPECT_FALSE(Screen::IsSingleDisplayMode());
    Screen::SetIsPhone(true);
    EXPECT_TRUE(Screen::IsPhone());
    // The phone flag is process-wide and TearDown does not touch it, so the test puts it back
    // itself.
    Screen::SetIsPhone(false);
    // With two screens the valid indices are 0 and 1, so 2 is the first one refused.
    EXPECT_THROW(Screen::Get(2), CheckReleaseError);
    EXPECT_THROW(Screen::SetVirtualResolution(0, fpVector2(1920.0f, 1080.0f), 0, 1.0f), CheckReleaseError)
        << "a screen without pixels";
    // This screen has pixels, which leaves the negative minimum width as the only reason for the
    // next call to throw.
    Screen::SetScreens({Screen(iVector2(640, 360))});
    EXPECT_THROW(Screen::SetVirtualResolution(0, fpVector2(1920.0f, 1080.0f), 0, 1.0f, -1.0f),
                 CheckReleaseError)
        << "a negative minimum width";
}

TEST_F(ScreenTest, ScissorClipsNestInsideEachOtherAndRestoreTheOuterOne)
{
    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    Screen::SetScreens({Screen(iVector2(960, 540))});
    // The scale is 0.5 with the visible rectangle at the origin, so virtual coordinates are simply
    // halved into device pixels.
    Screen::SetVirtualResolution(0, fpVector2(1920.0f, 1080.0f), 1, 1.0f);
    const Screen& screen = Screen::Get(0);
    SetScissorRect(fpRect(100.0f, 200.0f, 400.0f, 300.0f), screen);
    EXPECT_EQ(device.GetScissor(), iRect(50, 100, 200, 150));
    // In pixels this is (150, 0, 500, 150). Cut by the outer clip, which covers x 50 to 250 and y
    // 100 to 250, it leaves x 150 to 250 and y 100 to 150.
    SetScissorRect(fpRect(300.0f, 0.0f, 1000.0f, 300.0f), screen);
    EXPECT_EQ(device.GetScissor(), iRect(150, 100, 100, 50)) << "the inner clip stays inside the outer";
    // Each disable takes off one level, so calls have to be paired with SetScissorRect; the first
    // one brings back the outer rectangle.
    DisableScissor();
    EXPECT_EQ(device.GetScissor(), iRect(50, 100, 200, 150));
    DisableScissor();
    EXPECT_FALSE(device.GetScissor().has_value());
    DisableScissor();
    EXPECT_FALSE(device.GetScissor().has_value()) << "one too many is harmless";
}

TEST_F(ScreenTest, AFadeDrawsItsProgressAsAlphaOverTheVisibleRectangle)
{
    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    Screen::SetScreens({Screen(iVector2(800, 600))});
    struct Case
    {
        int32_t direction;
        float elapsed;
        int alpha; // -1: nothing drawn
    };
    // Direction 1 fades towards the full colour and direction 0 away from it, over a duration of
    // one second. Half way, 0.5 * 255 = 127.5 is cut to 127, and running past the end holds at
    // 255. An alpha of zero must produce no quad at all.
    const Case cases[] = {{1, 0.0f, -1}, {1, 0.5f, 127}, {1, 2.0f, 255}, {0, 0.5f, 127}, {0, 1.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The cases share one device, so the records of the previous case have to go before this
        // one is counted.
        device.ClearRecords();
        ScreenFade fade;
        fade.Start(Color4(1.0f, 0.0f, 0.0f, 1.0f), c.direction, 1.0f);
        fade.Update(c.elapsed);
        EXPECT_EQ(fade.IsDone(), c.elapsed >= 1.0f);
        CommonPrimitiveBatch batch(16);
        fade.Draw(batch, 0);
        // The batch is still alive here, so the fade's quad must have reached the device by the
        // time Draw returns.
        const auto fills = test::RecordedFills(device);
        if (c.alpha < 0) {
            EXPECT_TRUE(fills.empty());
            continue;
        }
        ASSERT_EQ(fills.size(), 1u);
        // The packed colour keeps alpha in the top byte and red in the lowest, so opaque red at
        // half fade is 0x7F0000FF.
        EXPECT_EQ(fills[0].color, static_cast<uint32_t>(c.alpha) << 24 | 0xFFu);
        EXPECT_EQ(fills[0].blendMode, kBlendNonPremultiplied);
        EXPECT_EQ(fills[0].size, fpVector2(800.0f, 600.0f));
    }
    ScreenFade other;
    other.Start(Color4Black(), 1, 0.0f);
    // The fade belongs to screen 1 and is drawn for screen 0, so it must leave no draw on the
    // device.
    other.SetScreen(1);
    CommonPrimitiveBatch batch(16);
    device.ClearRecords();
    other.Draw(batch, 0);
    EXPECT_TRUE(device.GetDraws().empty()) << "a fade of another screen";
}

TEST(BlendModes, NamesParseToTheirNumbersAndAnythingElseIsAlpha)
{
    // Matching is case-sensitive, so "Max" is not "max". Unknown and empty names fall back to 1,
    // the number of "alpha", instead of failing.
    const std::pair<const char*, int32_t> cases[] = {
        {"opaque", 0},
        {"alpha", 1},
        {"additive", 2},
        {"additive_premultiplied", 3},
        {"subtractive", 4},
        {"non_premultiplied", 5},
        {"premultiplied", 6},
        {"multiplicative", 7},
        {"multiplicativex2", 8},
        {"max", 9},
        {"max_alpha", 10},
        {"Max", 1},
        {"", 1},
        {"glow", 1},
    };
    for (const auto& [name, mode] : cases)
        EXPECT_EQ(ParseBlendMode(name), mode) << name;
}

} // namespace
} // namespace vek
