/*
 * Drives a streaming music channel with real OpenAL playback and checks its state through the
 * source itself. Tests open a track, send commands, and call Update as a frame loop would, since
 * Update is what refills the queue and restarts a source that has stopped. The driver's own
 * IsPlaying is compared with the state and queue length that OpenAL reports. Several tests depend
 * on real time, so they wait with a deadline.
 */
#include "platform/audio/OpenALMusicDriver.h"

#include "../AudioFixture.h"

#include <chrono>
#include <thread>

namespace vek {
namespace {

class OpenALMusicDriverTest : public test::AudioFixture
{
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        // Ten seconds outlast every wait in the tests that use this track, so its end never
        // interferes. The other track is 0.2 seconds long so that its end comes quickly.
        Put("Audio/Music/long.wav", Pcm16(10.0f, 44100, 2));
        Put("Audio/Music/blip.wav", Pcm16(0.2f));
        m_driver = std::make_unique<OpenALMusicDriver>("Audio");
        ASSERT_NE(m_driver->GetALSource(), 0u);
    }
    void TearDown() override
    {
        // The driver goes first, before the base fixture tears down.
        m_driver.reset();
        AudioFixture::TearDown();
    }

    ALint Get(ALenum what) const
    {
        ALint value = 0;
        alGetSourcei(m_driver->GetALSource(), what, &value);
        return value;
    }

    // Updates like the frame loop, for up to the given real seconds or until the condition holds.
    template <class Condition> bool UpdateUntil(Condition condition, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Update runs before the condition is checked, so the condition sees the state after
            // this frame's work.
            m_driver->Update();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::unique_ptr<OpenALMusicDriver> m_driver;
};

TEST_F(OpenALMusicDriverTest, ATrackStreamsThroughItsQueueAndStopsAndPausesOnCommand)
{
    m_driver->Open("long");
    m_driver->SetVolume(0.3f);
    m_driver->Command(IMusicDriver::kPlayLooping);
    EXPECT_TRUE(m_driver->IsPlaying());
    // The play command fills the whole queue by itself, before any Update.
    EXPECT_EQ(Get(AL_BUFFERS_QUEUED), static_cast<ALint>(OpenALMusicDriver::kBufferCount));
    float gain = 0.0f;
    alGetSourcef(m_driver->GetALSource(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.3f);

    m_driver->Command(IMusicDriver::kPause);
    EXPECT_EQ(Get(AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_FALSE(m_driver->IsPlaying());
    // A play command on a paused track resumes it, so it doubles as the way out of kPause.
    m_driver->Command(IMusicDriver::kPlayLooping);
    EXPECT_EQ(Get(AL_SOURCE_STATE), AL_PLAYING);

    m_driver->Command(IMusicDriver::kStop);
    EXPECT_FALSE(m_driver->IsPlaying());
    EXPECT_EQ(Get(AL_BUFFERS_QUEUED), 0);
}

TEST_F(OpenALMusicDriverTest, LeavingTheForegroundPausesOnlyAChannelThatWantsToPlay)
{
    m_driver->Open("long");
    // Nothing was playing, so the pair of commands must not start the track.
    m_driver->Command(IMusicDriver::kPauseInactive);
    m_driver->Command(IMusicDriver::kResumeActive);
    EXPECT_FALSE(m_driver->IsPlaying());

    m_driver->Command(IMusicDriver::kPlayOnce);
    m_driver->Command(IMusicDriver::kPauseInactive);
    EXPECT_EQ(Get(AL_SOURCE_STATE), AL_PAUSED);
    // Update restarts a source that stopped by itself, but it must leave one alone that was paused
    // on purpose.
    m_driver->Update();
    EXPECT_EQ(Get(AL_SOURCE_STATE), AL_PAUSED);
    m_driver->Command(IMusicDriver::kResumeActive);
    EXPECT_TRUE(m_driver->IsPlaying());
}

TEST_F(OpenALMusicDriverTest, ALoopingTrackGoesOnPastItsEndAndAOnceTrackEnds)
{
    m_driver->Open("blip");
    // The wait below succeeds only if playback ends, so the expected result is false: 0.6 seconds
    // pass without a stop.
    m_driver->Command(IMusicDriver::kPlayLooping);
    // Three times its length, it still plays.
    EXPECT_FALSE(UpdateUntil([&] { return !m_driver->IsPlaying(); }, 0.6));

    m_driver->Command(IMusicDriver::kStop);
    m_driver->Command(IMusicDriver::kPlayOnce);
    EXPECT_TRUE(m_driver->IsPlaying());
    // The track lasts 0.2 seconds; the 3 seconds are only an upper limit for a slow machine.
    EXPECT_TRUE(UpdateUntil([&] { return !m_driver->IsPlaying(); }, 3.0));
    // Played again, it starts from the beginning.
    m_driver->Command(IMusicDriver::kPlayOnce);
    EXPECT_TRUE(m_driver->IsPlaying());
    EXPECT_GT(Get(AL_BUFFERS_QUEUED), 0);
}

TEST_F(OpenALMusicDriverTest, ASourceWhoseQueueRanDryIsRestarted)
{
    m_driver->Open("long");
    m_driver->Command(IMusicDriver::kPlayLooping);
    // Without updates the queue of a second's worth runs out and the source stops.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The source is polled directly, because a call to Update would refill the queue and prevent
    // the state this test needs.
    while (Get(AL_SOURCE_STATE) != AL_STOPPED && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(Get(AL_SOURCE_STATE), AL_STOPPED);
    m_driver->Update();
    EXPECT_EQ(Get(AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_TRUE(m_driver->IsPlaying());
}

TEST_F(OpenALMusicDriverTest, ATrackWithoutAFileLeavesTheDriverSilent)
{
    m_driver->Open("long");
    m_driver->Command(IMusicDriver::kPlayLooping);
    // Opening a track that has no file also drops the one that was playing, so a later play
    // command does not bring the old track back.
    m_driver->Open("none");
    EXPECT_TRUE(m_log.Has({"Music track Audio/Music/none", "no such file"}));
    m_driver->Command(IMusicDriver::kPlayLooping);
    m_driver->Update();
    EXPECT_FALSE(m_driver->IsPlaying());
    EXPECT_EQ(Get(AL_BUFFERS_QUEUED), 0);
}

} // namespace
} // namespace vek
