/*
 * Checks how a sound player shares a limited pool of OpenAL sources between cue groups. Each test
 * builds its player with MakePlayer after the fixture has written the samples and loaded the bank,
 * because the pool is sized from the group limits in kBank. Play then returns a handle whose low
 * 16 bits are the source index and whose upper bits count the uses of that source, while 0 means
 * that no sound was started. Tests compare these two halves to see which source was taken, and
 * read the OpenAL source directly where gain or position matters.
 */
#include "platform/audio/OALSoundPlayer.h"

#include "engine/runtime/work/WorkQueues.h"

#include "../AudioFixture.h"

#include <condition_variable>
#include <mutex>

namespace vek {
namespace {

// The limits add up to 2 + 2 + 0 + 0 + 1 = 5 sources, with the negative limit counting as none.
// Tests depend on the order of the groups as well as on the limits, since a smaller pool is handed
// out from the top.
const char* const kBank = R"(<Bank>
  <Groups>
    <G><Name>pair</Name><MaxSimultaneousSounds>2</MaxSimultaneousSounds><SoundsAreInterruptible>1</SoundsAreInterruptible></G>
    <G><Name>keep</Name><MaxSimultaneousSounds>2</MaxSimultaneousSounds><SoundsAreInterruptible>0</SoundsAreInterruptible></G>
    <G><Name>none</Name><MaxSimultaneousSounds>0</MaxSimultaneousSounds><SoundsAreInterruptible>1</SoundsAreInterruptible></G>
    <G><Name>negative</Name><MaxSimultaneousSounds>-5</MaxSimultaneousSounds><SoundsAreInterruptible>1</SoundsAreInterruptible></G>
    <G><Name>one</Name><MaxSimultaneousSounds>1</MaxSimultaneousSounds><SoundsAreInterruptible>1</SoundsAreInterruptible></G>
  </Groups>
  <AudioCues>
    <C Name="pair_a" Group="pair" File="long.wav"/>
    <C Name="keep_a" Group="keep" File="long.wav"/>
    <C Name="none_a" Group="none" File="long.wav"/>
    <C Name="negative_a" Group="negative" File="long.wav"/>
    <C Name="one_a" Group="one" File="long.wav" Volume="0.8"/>
    <C Name="hi_rate" Group="pair" File="rate48k.wav"/>
    <C Name="hi_rate_caf" Group="pair" File="rate48k.caf"/>
    <C Name="missing" Group="pair" File="nowhere.wav"/>
    <C Name="cut" Group="pair" File="cut.wav"/>
    <C Name="cut_mp3" Group="pair" File="cut.mp3"/>
  </AudioCues>
</Bank>)";

class OALSoundPlayerTest : public test::AudioFixture
{
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        Put("Audio/Sounds/long.wav", Pcm16(5.0f));
        Put("Audio/Sounds/rate48k.wav", Pcm16(1.0f, 48000));
        test::WavLayout lying;
        // The header promises 9000 bytes but only 100 follow, so the loader has to notice the
        // mismatch.
        lying.claimedDataSize = 9000;
        Put("Audio/Sounds/cut.wav", test::MakeWav(lying, test::CountingBytes(100)));
        ASSERT_TRUE(WriteWithSndFile("Audio/Sounds/rate48k.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 48000, 1, 1.0));
        // An MP3 cut in half: its header still counts the whole sound.
        m_hasMp3 = WriteWithSndFile("Audio/Sounds/cut.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, 1.0);
        // Whether libsndfile can write MP3 depends on how it was built, so the MP3 checks run only
        // when the write succeeded.
        if (m_hasMp3) {
            const std::string mp3 = test::ReadFileText(m_temp / "Bundle/Audio/Sounds/cut.mp3");
            Put("Audio/Sounds/cut.mp3", mp3.substr(0, mp3.size() / 2));
        }
        Put("Audio/sounds.xml", kBank);
        ASSERT_TRUE(LoadSoundBankFile("Audio/sounds.xml"));
    }
    void TearDown() override
    {
        // The player is released here rather than with the fixture object, so that it is gone
        // before the base fixture tears down.
        m_player.reset();
        AudioFixture::TearDown();
    }

    OALSoundPlayer& MakePlayer(int32_t maxSources = 64)
    {
        m_player = std::make_shared<OALSoundPlayer>("Audio");
        m_player->Init(maxSources);
        return *m_player;
    }

    SoundHandle Play(const char* cue, int32_t mode = 0, float volume = 1.0f)
    {
        return m_player->Play(cue, mode, {0, 0, 0}, volume, 1.0f);
    }

    float Gain(size_t index) const
    {
        // A gain in OpenAL is not negative, so a failed read leaves -1 and cannot pass for a real
        // value.
        float gain = -1.0f;
        alGetSourcef(m_player->GetALSource(index), AL_GAIN, &gain);
        return gain;
    }

    std::shared_ptr<OALSoundPlayer> m_player;
    bool m_hasMp3 = false;
};

TEST_F(OALSoundPlayerTest, ThePoolHoldsEachGroupsSourcesNegativeOnesAsNone)
{
    MakePlayer();
    // The sum is 2 for pair, 2 for keep, 0 for none, 0 for negative and 1 for one.
    EXPECT_EQ(m_player->GetSourceCount(), 5u);
    EXPECT_EQ(Play("none_a"), 0u);
    EXPECT_EQ(Play("negative_a"), 0u);
    EXPECT_NE(Play("one_a"), 0u);
    // Groups with no sources must not leave an OpenAL error behind either.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(OALSoundPlayerTest, APoolCutByTheDeviceLeavesTheLastGroupsShort)
{
    // With three sources, pair gets its full 2, keep gets 1 of its 2, and one gets nothing. The
    // second keep_a is therefore dropped although the bank allows two.
    MakePlayer(3);
    EXPECT_EQ(m_player->GetSourceCount(), 3u);
    EXPECT_NE(Play("pair_a"), 0u);
    EXPECT_NE(Play("keep_a"), 0u);
    EXPECT_EQ(Play("keep_a"), 0u);
    EXPECT_EQ(Play("one_a"), 0u);
}

TEST_F(OALSoundPlayerTest, AFullGroupStealsItsOldestOneShot)
{
    MakePlayer();
    const SoundHandle first = Play("pair_a");
    const SoundHandle second = Play("pair_a");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first & 0xFFFF, second & 0xFFFF);
    const SoundHandle third = Play("pair_a");
    // The third sound takes over the source of the first, so the index is the same and the use
    // count is one higher. That difference is what makes the first handle stale.
    EXPECT_EQ(third & 0xFFFF, first & 0xFFFF);
    EXPECT_EQ(third >> 16, (first >> 16) + 1);
    EXPECT_FALSE(m_player->IsPlaying(first));
    EXPECT_TRUE(m_player->IsPlaying(second));
    EXPECT_TRUE(m_player->IsPlaying(third));
    // The stale handle reaches nothing.
    m_player->Stop(first);
    EXPECT_TRUE(m_player->IsPlaying(third));
}

TEST_F(OALSoundPlayerTest, AFullGroupTakesAOneShotBeforeAnOlderLoopAndTheOldestLoopWhenAllLoop)
{
    MakePlayer();
    const SoundHandle loop = Play("pair_a", ISoundPlayer::kLoop);
    const SoundHandle shot = Play("pair_a");
    const SoundHandle next = Play("pair_a");
    // The loop is older, yet the one-shot gives way, because age decides only between sounds of
    // the same kind.
    EXPECT_EQ(next & 0xFFFF, shot & 0xFFFF);
    EXPECT_TRUE(m_player->IsPlaying(loop));

    m_player->StopAll();
    const SoundHandle loopA = Play("pair_a", ISoundPlayer::kLoop);
    const SoundHandle loopB = Play("pair_a", ISoundPlayer::kLoop);
    const SoundHandle last = Play("pair_a");
    // With two loops and no one-shot in the group, the older loop has to give up its source.
    EXPECT_EQ(last & 0xFFFF, loopA & 0xFFFF);
    EXPECT_TRUE(m_player->IsPlaying(loopB));
}

TEST_F(OALSoundPlayerTest, ANonInterruptibleGroupDropsTheNewSound)
{
    MakePlayer();
    const SoundHandle first = Play("keep_a");
    const SoundHandle second = Play("keep_a");
    EXPECT_EQ(Play("keep_a"), 0u);
    EXPECT_TRUE(m_player->IsPlaying(first));
    EXPECT_TRUE(m_player->IsPlaying(second));
    // Stopping a sound frees its source at once, so the group accepts a new one without stealing.
    m_player->Stop(first);
    EXPECT_FALSE(m_player->IsPlaying(first));
    EXPECT_NE(Play("keep_a"), 0u);
}

TEST_F(OALSoundPlayerTest, SoundVolumeScalesEverySourceAtOnce)
{
    MakePlayer();
    const SoundHandle handle = Play("one_a", 0, 0.5f);
    const size_t index = handle & 0xFFFF;
    // The gain is the cue volume times the play volume times SoundVolume: 0.8 * 0.5 * 1 = 0.4.
    // Halving the setting gives 0.2 on the sound already playing, and raising the play volume to 1
    // then gives 0.8 * 1 * 0.5 = 0.4.
    EXPECT_NEAR(Gain(index), 0.4f, 1e-6f);
    SettingsHandler::Instance()->Set("SoundVolume", 0.5f);
    EXPECT_NEAR(Gain(index), 0.2f, 1e-6f);
    m_player->SetVolumeAndPosition(handle, {1, 2, 3}, 1.0f);
    EXPECT_NEAR(Gain(index), 0.4f, 1e-6f);
    float position[3] = {};
    alGetSourcefv(m_player->GetALSource(index), AL_POSITION, position);
    EXPECT_EQ(position[2], 3.0f);
}

TEST_F(OALSoundPlayerTest, WhileSuspendedNothingPlaysOrStopsButPlayingIsStillReported)
{
    MakePlayer();
    const SoundHandle handle = Play("pair_a");
    m_player->SetSuspended(true);
    EXPECT_EQ(Play("pair_a"), 0u);
    m_player->Stop(handle);
    m_player->StopAll();
    // Neither Stop nor StopAll took effect while suspended, and they are not made up for later:
    // the handle needs another Stop after resuming.
    EXPECT_TRUE(m_player->IsPlaying(handle));
    m_player->SetSuspended(false);
    m_player->Stop(handle);
    EXPECT_FALSE(m_player->IsPlaying(handle));
    EXPECT_NE(Play("pair_a"), 0u);
}

TEST_F(OALSoundPlayerTest, TheSerialOfASourceWrapsAfter65536Uses)
{
    MakePlayer();
    SoundHandle handle = 0;
    // The group has a single source, so each call steals it from the call before and raises its
    // count by one. After 65535 uses the 16-bit count is at its maximum, and the next use brings
    // it back to 0.
    for (int use = 1; use <= 65535; ++use)
        handle = Play("one_a");
    EXPECT_EQ(handle >> 16, 65535u);
    handle = Play("one_a");
    EXPECT_EQ(handle >> 16, 0u);
}

TEST_F(OALSoundPlayerTest, SamplesLoadWhateverTheirRateAndBadFilesStaySilentWithALogLine)
{
    MakePlayer();
    EXPECT_TRUE(m_player->IsLoaded());
    EXPECT_NE(Play("hi_rate"), 0u);
    EXPECT_NE(Play("hi_rate_caf"), 0u);
    EXPECT_EQ(Play("missing"), 0u);
    EXPECT_EQ(Play("cut"), 0u);
    if (m_hasMp3) {
        // What can be decoded of a cut file plays.
        EXPECT_NE(Play("cut_mp3"), 0u);
        // One second of mono 16-bit sound at 44100 Hz is 44100 * 2 = 88200 bytes, the size the
        // header still announces.
        EXPECT_TRUE(m_log.Has({"Audio/Sounds/cut.mp3", "only ", " of 88200 bytes"}));
    }
    EXPECT_EQ(Play("no_such_cue"), 0u);
    EXPECT_TRUE(m_log.Has({"Audio/Sounds/nowhere.wav", "missing"}));
    EXPECT_TRUE(m_log.Has({"Audio/Sounds/cut.wav", "claims 9000 bytes"}));
}

TEST_F(OALSoundPlayerTest, CuesPlayNothingUntilTheWorkerHasLoadedTheirSamples)
{
    CreateWorkQueues();
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    // This job occupies the worker until release is set. It is posted before the player is made,
    // so the loading of samples has to wait behind it.
    GetThreadedWorkQueue()->Post([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return release; });
    });
    MakePlayer();
    EXPECT_EQ(Play("pair_a"), 0u);
    {
        // The flag changes under the mutex so that the waiting job cannot miss the notification
        // between its check and its sleep.
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    // An idle queue means the samples are loaded, and also that the job has finished with the
    // locals it captured by reference.
    while (GetThreadedWorkQueue()->IsBusy())
        std::this_thread::yield();
    EXPECT_NE(Play("pair_a"), 0u);
    System::StopWorkQueues();
}

} // namespace
} // namespace vek
