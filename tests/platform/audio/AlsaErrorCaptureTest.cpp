/*
 * Checks where alsa-lib's error messages go while AlsaErrorCapture objects exist, by opening a
 * device name that is unknown. Messages should land in the innermost capture of the thread that
 * caused them, and otherwise on standard error. Googletest's capture of standard error shows what
 * was printed in both situations.
 */
#include "platform/audio/AlsaErrorCapture.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace vek {
namespace {

constexpr const char* kNoSuchDevice = "vek_no_such_pcm";

// alsa-lib reports the unknown device through its error handler, sound card or none.
void OpenMissingDevice()
{
    snd_pcm_t* pcm = nullptr;
    ASSERT_LT(snd_pcm_open(&pcm, kNoSuchDevice, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK), 0);
}

bool MentionsTheDevice(const std::string& text)
{
    return text.find(kNoSuchDevice) != std::string::npos;
}

size_t TimesTheDeviceIsNamed(const std::string& text)
{
    size_t count = 0;
    // Resumes one character after the last match, so the loop moves on and ends at npos.
    for (size_t at = text.find(kNoSuchDevice); at != std::string::npos; at = text.find(kNoSuchDevice, at + 1))
        ++count;
    return count;
}

TEST(AlsaErrorCapture, KeepsThisThreadsAlsaMessagesForItsScopeOnly)
{
    ::testing::internal::CaptureStderr();
    std::vector<std::string> outer;
    std::vector<std::string> inner;
    {
        const AlsaErrorCapture outerCapture;
        {
            const AlsaErrorCapture innerCapture;
            OpenMissingDevice();
            inner = innerCapture.GetMessages();
        }
        // The inner capture is gone by now, so this message must reach the outer one again.
        OpenMissingDevice();
        outer = outerCapture.GetMessages();
    }
    const std::string printedWhileKept = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(inner.empty());
    ASSERT_FALSE(outer.empty());
    EXPECT_TRUE(MentionsTheDevice(inner.back())) << inner.back();
    EXPECT_TRUE(MentionsTheDevice(outer.back())) << outer.back();
    EXPECT_EQ(outer.size(), inner.size()) << "each scope keeps only what came while it was the innermost";
    EXPECT_EQ(printedWhileKept, "");

    // Another thread's messages and those after the scope reach standard error as alsa-lib prints them.
    ::testing::internal::CaptureStderr();
    {
        const AlsaErrorCapture capture;
        // The thread is joined while the capture is still alive, so an empty list shows that
        // captures are per thread and not merely that the message came late.
        std::thread(OpenMissingDevice).join();
        EXPECT_TRUE(capture.GetMessages().empty());
    }
    OpenMissingDevice();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // One mention comes from the other thread and one from the open after the scope.
    EXPECT_EQ(TimesTheDeviceIsNamed(printed), 2u) << printed;
    EXPECT_EQ(printed.find("ALSA lib "), 0u) << printed;
}

} // namespace
} // namespace vek
