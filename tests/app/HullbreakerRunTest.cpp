#include "../platform/gl/PngImage.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace vek {
namespace {

// The environment of this process without the variables that name a display.
std::vector<std::string> EnvironmentWithoutDisplay()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") &&
            !text.starts_with("SDL_VIDEODRIVER="))
            variables.emplace_back(text);
    }
    return variables;
}

// Runs the program with these arguments, without a shell, in this process's environment or the one
// given, its errors written to errorsFile when one is named; its exit code, or -1 when it did not exit.
int RunProgram(std::vector<std::string> arguments, std::vector<std::string>* environment = nullptr,
               const std::string& errorsFile = "")
{
    arguments.insert(arguments.begin(), VEK_HULLBREAKER);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (environment) {
        for (std::string& variable : *environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorsFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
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

TEST(Hullbreaker, WithoutADisplayAWindowedRunSaysSoAndExitsWithOne)
{
    test::TempFolder folder;
    std::vector<std::string> environment = EnvironmentWithoutDisplay();
    const std::string errors = (folder.Path() / "errors.txt").string();
    EXPECT_EQ(RunProgram({}, &environment, errors), 1);
    EXPECT_NE(test::ReadFileText(errors).find("No display"), std::string::npos) << test::ReadFileText(errors);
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
