#include "../platform/gl/PngImage.h"
#include "../support/TempFolder.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vek {
namespace {

// A 480 x 270 window shows the 1920 x 1080 virtual screen at a quarter; the start-up sprites sit at its
// centre.
constexpr uint32_t kWidth = 480;
constexpr uint32_t kHeight = 270;

// The last frame of a run of that many frames, with settings of its own.
test::PngImage Screenshot(const test::TempFolder& folder, int frames, const char* dt)
{
    const std::string file = (folder.Path() / "frame.png").string();
    std::vector<std::string> environment = test::OffscreenEnvironment(folder.Path().string());
    const int code = test::RunProgram(
        {"--frames", std::to_string(frames), "--dt", dt, "--window", "480x270", "--screenshot", file},
        &environment);
    EXPECT_EQ(code, 0);
    return test::PngImage::Read(file);
}

bool Near(const std::vector<int>& pixel, int r, int g, int b)
{
    return std::abs(pixel[0] - r) <= 8 && std::abs(pixel[1] - g) <= 8 && std::abs(pixel[2] - b) <= 8;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) that pass the test.
template <class Test>
int Count(const test::PngImage& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, Test test)
{
    int count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            count += test(image.At(x, y)) ? 1 : 0;
    return count;
}

TEST(StartupRun, MidLogoTheWindowIsWhiteWithTheLogoArtInTheMiddle)
{
    test::TempFolder folder;
    const test::PngImage image = Screenshot(folder, 90, "0.016666667");
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const auto white = [](const std::vector<int>& p) { return Near(p, 255, 255, 255); };
    const auto dark = [](const std::vector<int>& p) { return p[0] < 96 && p[1] < 96 && p[2] < 96; };
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{kWidth - 1, 0u}, std::pair{0u, kHeight - 1},
                               std::pair{kWidth - 1, kHeight - 1}, std::pair{kWidth / 2, 40u}})
        EXPECT_TRUE(white(image.At(x, y))) << x << "," << y;
    // The logo, 768 x 192 virtual units: 192 x 48 pixels around the centre, a dark box with a white word.
    const int box = Count(image, 144, 111, 336, 159, dark);
    EXPECT_GT(box, 192 * 48 / 4) << "the logo's box";
    EXPECT_EQ(Count(image, 0, 0, kWidth, 100, dark), 0) << "nothing above it";
    EXPECT_EQ(Count(image, 0, 170, kWidth, kHeight, dark), 0) << "nothing below it";
    EXPECT_EQ(Count(image, 0, 100, 140, 170, dark), 0) << "nothing left of it";
    EXPECT_EQ(Count(image, 340, 100, kWidth, 170, dark), 0) << "nothing right of it";
}

TEST(StartupRun, AfterTheLogoTheSavingNoticeShowsItsTextOnlyInsideItsTextArea)
{
    test::TempFolder folder;
    // 0.1 s frames: the logos end after about 3 s, the notice then shows for 4 s.
    const test::PngImage image = Screenshot(folder, 50, "0.1");
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const auto lit = [](const std::vector<int>& p) { return p[0] > 64 || p[1] > 64 || p[2] > 64; };
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{kWidth - 1, kHeight - 1}})
        EXPECT_FALSE(lit(image.At(x, y))) << "black around the notice";
    // The text area: 1200 x 200 virtual units from 40 below the centre, so x 90..390, y 145..195.
    EXPECT_GT(Count(image, 90, 145, 390, 195, lit), 50) << "text inside the area";
    EXPECT_EQ(Count(image, 0, 125, 86, kHeight, lit), 0) << "nothing left of it";
    EXPECT_EQ(Count(image, 394, 125, kWidth, kHeight, lit), 0) << "nothing right of it";
    EXPECT_EQ(Count(image, 0, 199, kWidth, kHeight, lit), 0) << "nothing below it";
    // The saving symbol above it: 128 units around 120 above the centre.
    EXPECT_GT(Count(image, 224, 89, 256, 121, lit), 0) << "the symbol";
}

} // namespace
} // namespace vek
