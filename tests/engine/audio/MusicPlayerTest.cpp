/*
 * Checks how the player turns requests and passing frames into commands and volumes on its driver.
 * A recording driver takes the place of real audio, and the fixture feeds frames of fixed length,
 * so a fade becomes a short list of expected volumes. A request made during a fade is judged by
 * the track it names: the one fading out, the one waiting, or a third. The tests therefore first
 * bring the player to a known point of a fade and then ask again.
 */
#include "engine/audio/MusicPlayer.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/UpdateInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Plays whatever it is told until stopped; records the commands and the last volume.
class FakeDriver : public IMusicDriver
{
public:
    // Opening alone plays nothing: a track counts as playing only once a play command follows.
    void Open(const std::string& track) override
    {
        opened.push_back(track);
        playing = false;
    }
    // Commands other than these four, such as kPauseInactive and kResumeActive, are recorded but
    // leave the playing state as it was.
    void Command(int32_t command) override
    {
        commands.push_back(command);
        if (command == kPlayOnce || command == kPlayLooping)
            playing = true;
        else if (command == kStop || command == kPause)
            playing = false;
    }
    void SetVolume(float value) override { volume = value; }
    void OverrideOtherAudio() override { overridden = true; }
    void Update() override {}
    bool IsPlaying() override { return playing; }

    std::vector<std::string> opened;
    std::vector<int32_t> commands;
    // Below any level the tests expect, so a volume that was never set cannot pass for silence.
    float volume = -1.0f;
    bool playing = false;
    bool overridden = false;
};

class MusicPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The setting and the event channels are in place before the player's Init, as the player
        // takes its level from the one and follows the application through the other.
        SettingsHandler::Create().Register("MusicVolume", "", 0.64f, SettingsHandler::kTemporary,
                                           SettingsHandler::kPublic);
        SystemEvents::Create();
        m_player = std::make_shared<MusicPlayer>(m_driver);
        m_player->Init();
    }
    void TearDown() override
    {
        // Released while the settings still exist. Left to the fixture's destructor, the player
        // would outlive them.
        m_player.reset();
        SettingsHandler::Destroy();
    }

    // Runs the frames of dt seconds and returns the driver's volume after each.
    std::vector<float> Run(int frames, float dt = 0.5f)
    {
        std::vector<float> volumes;
        UpdateInfo info;
        info.dt = dt;
        for (int i = 0; i < frames; ++i) {
            m_player->Update(info);
            // Read after the update, so the first entry already includes one step of a running
            // fade.
            volumes.push_back(m_driver->volume);
        }
        return volumes;
    }

    // Full level at the registered setting: 0.64 x 0.35 = 0.224.
    static constexpr float kLevel = 0.64f * MusicPlayer::kChannelScale;

    std::shared_ptr<FakeDriver> m_driver = std::make_shared<FakeDriver>();
    std::shared_ptr<MusicPlayer> m_player;
};

void ExpectVolumes(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // A failed size check leaves this function before the loop, so no index runs past the shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "frame " << i;
}

TEST_F(MusicPlayerTest, TheDefaultLevelIsTheSettingTimesTheChannelScale)
{
    EXPECT_NEAR(m_driver->volume, 0.224f, 1e-6f);
    SettingsHandler::Instance()->Set("MusicVolume", 1.0f);
    EXPECT_NEAR(m_driver->volume, 0.35f, 1e-6f);
    // A volume given this way reaches the driver without the channel scale, and later changes of
    // the setting no longer move it.
    m_player->SetVolume(0.8f, true);
    EXPECT_NEAR(m_driver->volume, 0.8f, 1e-6f);
    EXPECT_TRUE(m_driver->overridden);
    SettingsHandler::Instance()->Set("MusicVolume", 0.1f);
    EXPECT_NEAR(m_driver->volume, 0.8f, 1e-6f);
}

TEST_F(MusicPlayerTest, ATrackOnASilentChannelFadesInFromSilence)
{
    // With nothing to fade out, the track starts at once but at volume zero. Two seconds in frames
    // of 0.5 s make four steps of a quarter of the level, and the fifth frame stays at full.
    m_player->Play("A", 1, 2.0f);
    EXPECT_EQ(m_driver->opened, (std::vector<std::string>{"A"}));
    EXPECT_EQ(m_driver->commands, (std::vector<int32_t>{IMusicDriver::kPlayLooping}));
    EXPECT_NEAR(m_driver->volume, 0.0f, 1e-6f);
    ExpectVolumes(Run(5), {0.25f * kLevel, 0.5f * kLevel, 0.75f * kLevel, kLevel, kLevel});
}

TEST_F(MusicPlayerTest, AnotherTrackWaitsForTheFadeOutThenFadesIn)
{
    m_player->Play("A", 1, 0.0f);
    // The fade of 2 s applies twice, first to "A" going out and then to "B" coming in. Mode 0
    // plays once, mode 1 loops.
    m_player->Play("B", 0, 2.0f);
    // The frame that ends the fade-out starts "B" and takes its first fade-in step.
    ExpectVolumes(Run(4), {0.75f * kLevel, 0.5f * kLevel, 0.25f * kLevel, 0.25f * kLevel});
    EXPECT_EQ(m_driver->opened, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m_driver->commands, (std::vector<int32_t>{IMusicDriver::kPlayLooping, IMusicDriver::kStop,
                                                        IMusicDriver::kPlayOnce}));
    ExpectVolumes(Run(4), {0.5f * kLevel, 0.75f * kLevel, kLevel, kLevel});
}

TEST_F(MusicPlayerTest, TheFadingTrackAskedForAgainFadesBackFromWhereItIs)
{
    m_player->Play("A", 1, 0.0f);
    m_player->Play("B", 1, 2.0f);
    Run(2);
    // "A" was never stopped, so it is not opened a second time, and the waiting "B" is dropped.
    // The rise keeps the pace of a whole 2 s fade: half the level takes two frames.
    m_player->Play("A", 1, 2.0f);
    // A second out at half the level becomes a second of fade-in from that half.
    ExpectVolumes(Run(3), {0.75f * kLevel, kLevel, kLevel});
    EXPECT_EQ(m_driver->opened, (std::vector<std::string>{"A"}));
}

TEST_F(MusicPlayerTest, ThePendingTrackAskedForAgainRestartsTheFadeOut)
{
    m_player->Play("A", 1, 0.0f);
    m_player->Play("B", 1, 2.0f);
    ExpectVolumes(Run(2), {0.75f * kLevel, 0.5f * kLevel});
    // The fade-out begins again from the full level: the next frame gives 0.75, where the running
    // fade would have given 0.25. "B" thus starts four frames after this call, not two.
    m_player->Play("B", 1, 2.0f);
    ExpectVolumes(Run(4), {0.75f * kLevel, 0.5f * kLevel, 0.25f * kLevel, 0.25f * kLevel});
    EXPECT_EQ(m_driver->opened, (std::vector<std::string>{"A", "B"}));
}

TEST_F(MusicPlayerTest, ThePlayingTrackAskedForAgainChangesNothing)
{
    m_player->Play("A", 1, 0.0f);
    const std::vector<int32_t> before = m_driver->commands;
    // The requested fade is ignored as well: the next frame is still at full level, and no command
    // is sent.
    m_player->Play("A", 1, 2.0f);
    EXPECT_EQ(m_driver->commands, before);
    ExpectVolumes(Run(1), {kLevel});
}

TEST_F(MusicPlayerTest, StopIsAtOnceOrAfterItsFade)
{
    m_player->Play("A", 1, 0.0f);
    m_player->Stop(0.0f);
    EXPECT_EQ(m_driver->commands.back(), IMusicDriver::kStop);

    m_player->Play("A", 1, 0.0f);
    // Three seconds are six frames of 0.5 s. Until the sixth, the last command is still the one
    // that started the track.
    m_player->Stop(3.0f);
    EXPECT_EQ(m_driver->commands.back(), IMusicDriver::kPlayLooping);
    Run(5);
    EXPECT_TRUE(m_driver->playing);
    Run(1);
    EXPECT_EQ(m_driver->commands.back(), IMusicDriver::kStop);
    EXPECT_FALSE(m_player->IsPlaying());
}

TEST_F(MusicPlayerTest, ATrackAskedForWithoutAFadeStaysPendingUntilTheNextPlay)
{
    m_player->Play("A", 1, 0.0f);
    // Without a fade, "A" goes silent at once, yet "B" is not opened. The next Play finds nothing
    // to fade out and opens "C" directly, so "B" is never heard.
    m_player->Play("B", 1, 0.0f);
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(m_driver->opened, (std::vector<std::string>{"A"}));
    m_player->Play("C", 0, 0.0f);
    EXPECT_EQ(m_driver->opened, (std::vector<std::string>{"A", "C"}));
}

TEST_F(MusicPlayerTest, PauseResumesInTheModeOfTheLastStartAndFollowsTheApplication)
{
    m_player->Play("A", 0, 0.0f);
    m_player->SetPaused(true);
    m_player->SetPaused(false);
    SystemEvents::Instance()->GetChannel(SystemEvents::kWillResignActive).Emit();
    SystemEvents::Instance()->GetChannel(SystemEvents::kDidBecomeActive).Emit();
    // Unpausing sends the play command of the last start again, here kPlayOnce for mode 0. Losing
    // and regaining the application's focus uses a pair of commands of its own, so it is not mixed
    // up with a pause asked for by the game.
    EXPECT_EQ(m_driver->commands,
              (std::vector<int32_t>{IMusicDriver::kPlayOnce, IMusicDriver::kPause, IMusicDriver::kPlayOnce,
                                    IMusicDriver::kPauseInactive, IMusicDriver::kResumeActive}));
}

} // namespace
} // namespace vek
