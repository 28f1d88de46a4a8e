#include "../platform/gl/PngImage.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace vek {
namespace {

// Runs the program with these arguments, without a shell; its exit code, or -1 when it did not exit.
int RunProgram(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), VEK_HULLBREAKER);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(Hullbreaker, HeadlessRunWritesTheLastFrameAsAnImageOfTheWindowsSize)
{
    test::TempFolder folder;
    const std::string screenshot = (folder.Path() / "frame.png").string();
    ASSERT_EQ(RunProgram({"--frames", "30", "--window", "480x270", "--screenshot", screenshot}), 0);
    const test::PngImage image = test::PngImage::Read(screenshot);
    ASSERT_EQ(image.width, 480u);
    ASSERT_EQ(image.height, 270u);
    for (const auto& [x, y] :
         {std::pair{0u, 0u}, std::pair{479u, 0u}, std::pair{0u, 269u}, std::pair{479u, 269u}})
        EXPECT_EQ(image.At(x, y), (std::vector<int>{0, 0, 0, 255})) << x << "," << y;
}

TEST(Hullbreaker, BadOptionsAreUsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "640"},       {"--window", "0x480"},
        {"--frames", "-1"},        {"--frames"},
        {"--screenshot", "x.png"}, {"--dt", "fast"},
        {"--no-such-option"},      {"--frames", "0", "--screenshot", "x.png"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        EXPECT_EQ(RunProgram(arguments), 2);
    }
}

} // namespace
} // namespace vek
