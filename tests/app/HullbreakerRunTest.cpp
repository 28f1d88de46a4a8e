/*
 * Runs the whole program with command-line options and judges it from outside, by its exit code,
 * the image it writes, its error text and its peak memory. The exit codes expected here are 0 for
 * a good run, 1 when there is no display and 2 for bad options.
 */
#include "../platform/gl/PngImage.h"
#include "../support/TempFolder.h"
#include "RunProgram.h"

#include "engine/foundation/containers/AddressSanitizer.h"


#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using test::EnvironmentWithoutDisplay;
using test::RunProgram;

TEST(Hullbreaker, HeadlessRunWritesTheLastFrameAsAnImageOfTheWindowsSize)
{
    test::TempFolder folder;
    const std::string screenshot = (folder.Path() / "frame.png").string();
    // These are ASSERTs because the later checks need the file to exist and the corner pixels to
    // lie inside the image.
    ASSERT_EQ(RunProgram({"--frames", "30", "--window", "480x270", "--screenshot", screenshot}), 0);
    const test::PngImage image = test::PngImage::Read(screenshot);
    ASSERT_EQ(image.width, 480u);
    ASSERT_EQ(image.height, 270u);
    // Half a second in, the logos fill the window white.
    for (const auto& [x, y] :
         {std::pair{0u, 0u}, std::pair{479u, 0u}, std::pair{0u, 269u}, std::pair{479u, 269u}})
        EXPECT_EQ(image.At(x, y), (std::vector<int>{255, 255, 255, 255})) << x << "," << y;
}

// Without a display every frame is drawn into a pbuffer, whose swap flushes nothing: the frames' draws must
// not pile up over a long scripted run.
TEST(Hullbreaker, ALongHeadlessRunKeepsItsMemoryFlat)
{
#if VEK_ADDRESS_SANITIZER || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers hold freed memory and access histories, so the peak grows with the run there";
#endif
    test::TempFolder folder;
    std::vector<std::string> environment = test::OffscreenEnvironment(folder.Path().string());
    long peaks[2] = {0, 0};
    // The short run measures what start-up alone costs, so the comparison leaves that out.
    const int frames[2] = {30, 600};
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(RunProgram({"--frames", std::to_string(frames[run]), "--window", "320x180"}, &environment,
                             "", "", &peaks[run]),
                  0);
    // The allowance is 30 MiB for 570 extra frames, about 54 kB each. One uncompressed 320 x 180
    // RGBA frame takes 225 kB, so keeping even one such buffer per frame would fail.
    EXPECT_LE(peaks[1], peaks[0] + 30 * 1024)
        << "peak resident kB after 30 frames: " << peaks[0] << ", after 600: " << peaks[1];
}

TEST(Hullbreaker, WithoutADisplayAWindowedRunSaysSoAndExitsWithOne)
{
    test::TempFolder folder;
    std::vector<std::string> environment = EnvironmentWithoutDisplay();
    const std::string errors = (folder.Path() / "errors.txt").string();
    EXPECT_EQ(RunProgram({}, &environment, errors), 1);
    // The exit code alone could come from another failure, so the message is checked too.
    EXPECT_NE(test::ReadFileText(errors).find("No display"), std::string::npos) << test::ReadFileText(errors);
}

TEST(Hullbreaker, BadOptionsAreUsageErrors)
{
    // The cases cover malformed and out-of-range values, a missing value, an unknown option, and a
    // screenshot asked for without a frame count or with zero frames, where there is no last frame
    // to save.
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "640"},       {"--window", "0x480"},
        {"--frames", "-1"},        {"--frames"},
        {"--screenshot", "x.png"}, {"--dt", "fast"},
        {"--no-such-option"},      {"--frames", "0", "--screenshot", "x.png"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        // Names the case's first option when a check fails, since the loop shares one EXPECT.
        SCOPED_TRACE(arguments.front());
        EXPECT_EQ(RunProgram(arguments), 2);
    }
}

} // namespace
} // namespace vek
