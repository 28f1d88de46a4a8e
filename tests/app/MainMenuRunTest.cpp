#include "../platform/gl/PngImage.h"
#include "../support/TempFolder.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vek {
namespace {

// A 480 x 270 window shows the 1920 x 1080 virtual screen at a quarter.
constexpr int kWidth = 480;
constexpr int kHeight = 270;

bool Near(const std::vector<int>& pixel, int r, int g, int b)
{
    return std::abs(pixel[0] - r) <= 12 && std::abs(pixel[1] - g) <= 12 && std::abs(pixel[2] - b) <= 12;
}

bool Dark(const std::vector<int>& p)
{
    return p[0] < 80 && p[1] < 80 && p[2] < 80;
}

// The sample backdrop's still picture, a dark blue-grey.
bool StillPicture(const std::vector<int>& p)
{
    return Near(p, 0x2c, 0x32, 0x38);
}

// Where the menu leaves the backdrop free: above the logo, and the corners above the buttons.
const std::pair<int, int> kBackdropProbes[] = {{160, 60}, {12, 12}, {467, 12}, {12, 180}};

// The buttons' plain faces are bluer than the menu's black background.
bool ButtonArt(const std::vector<int>& p)
{
    return p[2] >= 40;
}

// The captions are black, so their pixels are far darker than the light faces even at a quarter's size.
bool Caption(const std::vector<int>& p)
{
    return p[0] < 64 && p[1] < 64 && p[2] < 64;
}

bool White(const std::vector<int>& p)
{
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

// Skipping the intro goes from the logos straight to the front end. Each frame of a --frames run waits for
// the background loading, so the same frames show on any machine.
test::PngImage MainMenuShot(const test::TempFolder& folder, const std::string& extraSettings = "")
{
    const auto settings = folder.Path() / "config" / "hullbreaker" / "settings.cfg";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << "Game.SkipIntroCutscene=true\n" << extraSettings;
    const std::string file = (folder.Path() / "frame.png").string();
    std::vector<std::string> environment = test::OffscreenEnvironment(folder.Path().string());
    EXPECT_EQ(test::RunProgram({"--frames", "60", "--dt", "0.1", "--window", "480x270", "--screenshot", file},
                               &environment),
              0);
    return test::PngImage::Read(file);
}

TEST(MainMenuRun, ShowsTheLogoLeftOfTheButtonColumnWithTheSocialBarBelow)
{
    test::TempFolder folder;
    const test::PngImage image = MainMenuShot(folder);
    ASSERT_EQ(image.width, static_cast<uint32_t>(kWidth));
    ASSERT_EQ(image.height, static_cast<uint32_t>(kHeight));

    // The logo, 640 x 200 units, centred on the logo column (x 643 of 1920) and the screen's middle.
    int logoWhite = 0;
    for (int y = 112; y < 158; ++y)
        for (int x = 84; x < 236; ++x)
            logoWhite += White(image.At(x, y)) ? 1 : 0;
    EXPECT_GT(logoWhite, 100) << "the logo's word";
    EXPECT_TRUE(Dark(image.At(160, 60))) << "nothing above the logo";

    // Four big buttons of 420 x 80 units on the menu column (x 1440), the first with the focus: runs of
    // button art down its centre, each with black text across its middle row, the whole column centred on
    // the screen.
    const int column = 360;
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < kHeight; ++y) {
        const bool lit = ButtonArt(image.At(column - 40, y));
        if (lit && (runs.empty() || runs.back().second != y - 1))
            runs.push_back({y, y});
        else if (lit)
            runs.back().second = y;
    }
    ASSERT_EQ(runs.size(), 4u);
    const auto face = [&](size_t i) { return image.At(column - 40, (runs[i].first + runs[i].second) / 2); };
    EXPECT_NE(face(0), face(1)) << "the focused button looks apart";
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto [top, bottom] = runs[i];
        EXPECT_NEAR(bottom - top + 1, 20, 2) << top;
        // The focused face is light: every dark pixel on it is the caption's.
        const auto caption = i == 0 ? Dark : Caption;
        int text = 0;
        for (int x = column - 50; x < column + 50; ++x)
            text += caption(image.At(x, (top + bottom) / 2)) ? 1 : 0;
        EXPECT_GT(text, 3) << "a caption inside the button at " << top;
        EXPECT_TRUE(Dark(image.At(column - 60, (top + bottom) / 2))) << "the button is 105 pixels wide";
    }
    EXPECT_NEAR((runs.front().first + runs.back().second) / 2.0, kHeight / 2.0, 2.0);

    // The social-media bar at (600, 940): its title and three service buttons.
    int title = 0;
    for (int y = 240; y < 260; ++y)
        for (int x = 150; x < 235; ++x)
            title += White(image.At(x, y)) ? 1 : 0;
    EXPECT_GT(title, 20) << "the bar's title";
    for (const int x : {250, 280, 310})
        EXPECT_TRUE(Near(image.At(x, 250), 0x8f, 0xa5, 0xbb)) << "service button at " << x;
}

TEST(MainMenuRun, ShowsTheAnimatedBackdropBehindTheMenuOrItsStillPictureWithTheSettingOff)
{
    test::TempFolder animated;
    const test::PngImage image = MainMenuShot(animated);
    for (const auto& [x, y] : kBackdropProbes) {
        const std::vector<int> p = image.At(x, y);
        EXPECT_TRUE(p[0] < 64 && p[1] < 64 && p[2] < 64) << "the backdrop is dark at " << x << "," << y;
        EXPECT_FALSE(StillPicture(p)) << "the starfield and nebula at " << x << "," << y;
        EXPECT_GT(p[2], 0) << "the starfield is drawn at " << x << "," << y;
    }

    test::TempFolder still;
    const test::PngImage off = MainMenuShot(still, "Screen.DynamicBackdrop=false\n");
    for (const auto& [x, y] : kBackdropProbes)
        EXPECT_TRUE(StillPicture(off.At(x, y))) << "the still picture at " << x << "," << y;
}

} // namespace
} // namespace vek
