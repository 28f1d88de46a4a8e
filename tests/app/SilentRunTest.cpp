/*
 * Runs the game for five frames with OpenAL held to its ALSA output, then counts phrases in the
 * two captured streams: the error stream for the audio libraries' own complaints, the output for
 * the game's log.
 */
#include "../support/TempFolder.h"
#include "RunProgram.h"
#include "platform/audio/AlsaErrorCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// On OpenAL's ALSA output, as a desktop without a sound card has it.
TEST(SilentRun, WithoutASoundCardTheRunSaysSoOnceAndAlsaLibStaysQuiet)
{
    if (HasAlsaSoundCard())
        GTEST_SKIP() << "this machine has a sound card";
    test::TempFolder folder;
    std::vector<std::string> environment;
    // The first of two equal names wins, and OffscreenEnvironment already names the null driver.
    // Its entry has to go, or the alsa one added below would have no effect.
    for (std::string& variable : test::OffscreenEnvironment(folder.Path().string()))
        if (!variable.starts_with("ALSOFT_DRIVERS="))
            environment.push_back(std::move(variable));
    environment.push_back("ALSOFT_DRIVERS=alsa");
    const std::string errors = (folder.Path() / "errors.txt").string();
    const std::string output = (folder.Path() / "output.txt").string();
    ASSERT_EQ(test::RunProgram({"--frames", "5", "--window", "480x270"}, &environment, errors, output), 0);

    const std::string printed = test::ReadFileText(errors);
    const std::string log = test::ReadFileText(output);
    EXPECT_EQ(Count(printed, "ALSA lib"), 0u) << printed;
    EXPECT_LE(Count(printed, "AL lib:"), 1u) << "the default device is tried once\n" << printed;
    EXPECT_EQ(Count(log, "No audio device could be opened: the game runs silent"), 1u) << log;
    EXPECT_EQ(Count(log, "ALSA"), 0u) << log;
}

} // namespace
} // namespace vek
