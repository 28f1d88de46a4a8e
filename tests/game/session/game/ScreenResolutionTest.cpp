/*
 * Checks how screens get a 1920 by 1080 virtual resolution and a scale from their pixel size, the
 * safe-area setting and later window changes. Each test puts its screens in place through
 * Screen::SetScreens or PlatformScreen::Init, calls into ScreenResolution, and reads the outcome
 * back from the shared Screen list. The setting, the list and the resolution code's hooks outlive
 * a test, so the fixture registers the setting first and takes all three down afterwards.
 */
#include "game/session/game/ScreenResolution.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/view/Screen.h"
#include "platform/shell/PlatformScreen.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class ScreenResolutionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SettingsHandler::Create().Register("Screen.SafeAreaScale", "", Variant(0.0f),
                                           SettingsHandler::kTemporary, SettingsHandler::kInternal);
    }
    void TearDown() override
    {
        // Shutdown goes first because until then the code follows changes of a setting held by the
        // handler destroyed next.
        ScreenResolution::Shutdown();
        SettingsHandler::Destroy();
        Screen::SetScreens({});
    }
};

TEST_F(ScreenResolutionTest, ScreensShowTheVirtualResolutionShrunkByTheSafeArea)
{
    Screen::SetScreens({Screen(iVector2(1280, 720)), Screen(iVector2(400, 300))});
    ScreenResolution::Init();
    EXPECT_FLOAT_EQ(Screen::Get(0).width, 1920.0f);
    EXPECT_FLOAT_EQ(Screen::Get(0).height, 1080.0f);
    EXPECT_FLOAT_EQ(Screen::Get(0).scale, 720.0f / 1080.0f);
    EXPECT_EQ(Screen::Get(0).scaleMode, 1);
    EXPECT_FLOAT_EQ(Screen::Get(1).extraScale, 1.5f);
    EXPECT_EQ(Screen::Get(1).scaleMode, 0);

    SettingsHandler::Instance()->Set("Screen.SafeAreaScale", Variant(0.1f));
    // No second Init is needed: setting 0.1 is picked up at once and leaves 1 - 0.1 = 0.9.
    EXPECT_FLOAT_EQ(Screen::Get(0).extraScale, 0.9f);
    ScreenResolution::Shutdown();
    SettingsHandler::Instance()->Set("Screen.SafeAreaScale", Variant(0.2f));
    EXPECT_FLOAT_EQ(Screen::Get(0).extraScale, 0.9f) << "no longer followed after shutdown";
}

TEST_F(ScreenResolutionTest, OneScreenWithNoSafeAreaIsScaledByItsHeightAlone)
{
    Screen::SetScreens({Screen(iVector2(1280, 720))});
    ScreenResolution::Init();
    EXPECT_EQ(Screen::GetCount(), 1);
    EXPECT_EQ(Screen::Get(0).extraScale, 1.0f);
    EXPECT_FLOAT_EQ(Screen::Get(0).scale, 720.0f / 1080.0f);
}

TEST_F(ScreenResolutionTest, AResizedWindowKeepsTheVirtualResolution)
{
    PlatformScreen::Init(iVector2(1280, 720), false);
    ScreenResolution::Init();
    PlatformScreen::Init(iVector2(1920, 1200), false);
    EXPECT_FLOAT_EQ(Screen::Get(0).width, 1920.0f);
    // The height decides: 1200 / 1080 is about 1.11, although the width alone would give 1920 /
    // 1920 = 1.
    EXPECT_FLOAT_EQ(Screen::Get(0).scale, 1200.0f / 1080.0f);
    EXPECT_EQ(Screen::Get(0).pixelSize.x, 1920);
}

TEST_F(ScreenResolutionTest, AWindowNarrowerThanTheMenusNeedIsScaledByItsWidthAndStaysSoWhenResized)
{
    PlatformScreen::Init(iVector2(1280, 720), false);
    ScreenResolution::Init();
    // At least 1536 virtual units stay visible across. At 800x600, scaling by height would show
    // 800 * 1080 / 600 = 1440, so the width takes over and the visible height grows to 1152. At
    // 1920x1200 the height gives 1728, which is enough.
    const struct
    {
        iVector2 pixels;
        float visibleWidth;
    } windows[] = {
        {{800, 600}, 1536.0f}, {{600, 700}, 1536.0f}, {{1280, 720}, 1920.0f}, {{1920, 1200}, 1728.0f}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.pixels.x);
        PlatformScreen::Init(window.pixels, false);
        EXPECT_FLOAT_EQ(Screen::Get(0).visibleRect.width, window.visibleWidth);
        EXPECT_GE(Screen::Get(0).visibleRect.height, 1080.0f);
    }
    PlatformScreen::Init(iVector2(600, 700), false);
    SettingsHandler::Instance()->Set("Screen.SafeAreaScale", Variant(0.2f));
    // With 0.2 taken off, 0.8 of the visible width must still be 1536, so the whole is 1920.
    EXPECT_FLOAT_EQ(Screen::Get(0).visibleRect.width * 0.8f, 1536.0f)
        << "the safe area's margin comes on top of the minimum width";
}

TEST_F(ScreenResolutionTest, NoScreenOrNoPixelsIsLeftAlone)
{
    EXPECT_NO_THROW(ScreenResolution::Init());
    Screen::SetScreens({Screen(iVector2(0, 0))});
    EXPECT_NO_THROW(ScreenResolution::Apply(0.0f));
    EXPECT_FALSE(Screen::Get(0).hasVirtualResolution);
}

} // namespace
} // namespace vek
