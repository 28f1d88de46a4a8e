/*
 * Starts the headless host with the game's hooks on an editable copy of the sample content and
 * checks the audio that results. A test changes the content first, with SetDefault or by writing
 * extra banks, and then calls Start, which builds the host and waits until the worker queue is
 * idle. Play then tries a cue, where a zero handle means that no sound was started. The OpenAL
 * context, the sound hooks and the system variables are reached through free functions, so they
 * are shared by the whole process and the host is destroyed after each test.
 */
#include "engine/audio/IMusicPlayer.h"
#include "engine/audio/ISoundPlayer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSystem.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/SystemVariables.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/session/game/GameStartupHooks.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/audio/OpenALDevice.h"
#include "platform/audio/OpenALSoundSystem.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"
#include "../../support/TestContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace vek {
namespace {

namespace fs = std::filesystem;

// The whole engine on a copy of the sample content, with the audio the host installs.
class AudioStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // Copies the text, since the pointer from getenv may not survive the setenv below. An
        // empty optional records that the variable was unset, so that TearDown unsets it rather
        // than leaving an empty value.
        m_oldConfigHome = config ? std::optional<std::string>(config) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (m_temp / "config").c_str(), 1);
        // The tests edit settings.xml and add sound banks, so they work on a copy and leave the
        // shared sample content as it was.
        fs::copy(test::ContentFolder(), m_temp / "content", fs::copy_options::recursive);
        m_options.contentFolder = m_temp / "content";
        m_options.userDataFolder = m_temp / "data";
        m_options.platformServices = true;
        AddGameStartupHooks(m_hooks);
    }
    void TearDown() override
    {
        // The host goes first, while the environment and the folders it was started with are still
        // in place.
        m_host.reset();
        if (m_oldConfigHome)
            ::setenv("XDG_CONFIG_HOME", m_oldConfigHome->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    // Gives an engine setting of the sample content another default.
    void SetDefault(const std::string& key, const std::string& value)
    {
        // The edit is plain text replacement and must come before Start. It relies on DefaultValue
        // following Key within the same element, as the search begins at the key.
        const fs::path path = m_temp.Path() / "content/Bundle/Definitions/settings.xml";
        std::string text = test::ReadFileText(path);
        const size_t at = text.find("Key=\"" + key + "\"");
        ASSERT_NE(at, std::string::npos);
        // 14 is the length of DefaultValue=" with its opening quote, so valueAt is the first
        // character of the value. The replaced length runs up to the closing quote: for "false" it
        // is 5, and the new value may be longer or shorter.
        const size_t valueAt = text.find("DefaultValue=\"", at) + 14;
        text.replace(valueAt, text.find('"', valueAt) - valueAt, value);
        m_temp.Write("content/Bundle/Definitions/settings.xml", text);
    }

    HeadlessHost& Start()
    {
        m_host = std::make_unique<HeadlessHost>(m_hooks, std::make_shared<PlatformComponents>(), m_options);
        EXPECT_TRUE(m_host->Start()) << m_host->GetError();
        // Waits for the worker so that the result of a Play does not depend on how far background
        // work has come.
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        return *m_host;
    }

    static ISoundPlayer* Sounds() { return detail::GetSystemVariables().systemComponents->soundPlayer; }
    static SoundHandle Play(const char* cue) { return Sounds()->Play(cue, 0, {0, 0, 0}, 1.0f, 1.0f); }

    test::TempFolder m_temp;
    test::LogCapture m_log;
    std::optional<std::string> m_oldConfigHome;
    HeadlessHostOptions m_options;
    GameHooks m_hooks;
    std::unique_ptr<HeadlessHost> m_host;
};

TEST_F(AudioStartupTest, TheSampleCuesPlayFromEveryKindOfFile)
{
    Start();
    ASSERT_NE(GetOpenALContext(), nullptr);
    ASSERT_NE(Sounds(), nullptr);
    const auto& music = detail::GetSystemVariables().systemComponents->musicPlayers;
    ASSERT_NE(music[0], nullptr);
    ASSERT_NE(music[1], nullptr);
    // 44.1 kHz WAV, 48 kHz WAV, CAF found without its extension, a shuffled cue.
    for (const char* cue : {"menu_ok", "menu_cancel", "ship_move", "ship_step", "test_tone"})
        EXPECT_NE(Play(cue), 0u) << cue;

    music[0]->Play("menu_loop", 1, 0.5f);
    ASSERT_TRUE(m_host->RunFrame(0.1f));
    EXPECT_TRUE(music[0]->IsPlaying());
    ASSERT_TRUE(m_host->Stop());
    // Stopping the host must both release the context and empty the cue table, or the next start
    // would find leftovers.
    EXPECT_EQ(GetOpenALContext(), nullptr);
    EXPECT_TRUE(GetAudioCues().empty());
}

// Both banks name the same sound file, so the different results come from where the bank lies: one
// directly in Audio is read, one in a folder below it is not.
TEST_F(AudioStartupTest, ExtraBanksBesideTheMainOneAreRead)
{
    m_temp.Write(
        "content/Bundle/Audio/sounds_dlc.xml",
        R"(<B><AudioCues><C Name="dlc_click" Group="ui" Dir="ui" File="click.wav"/></AudioCues></B>)");
    m_temp.Write(
        "content/Bundle/Audio/deeper/sounds_deep.xml",
        R"(<B><AudioCues><C Name="deep_click" Group="ui" Dir="ui" File="click.wav"/></AudioCues></B>)");
    Start();
    EXPECT_NE(Play("dlc_click"), 0u);
    EXPECT_EQ(Play("deep_click"), 0u);
}

TEST_F(AudioStartupTest, WithAudioDisabledThePlayersExistAndEverythingIsSilent)
{
    SetDefault("Audio.Disabled", "true");
    Start();
    EXPECT_EQ(GetOpenALContext(), nullptr);
    ASSERT_NE(Sounds(), nullptr);
    EXPECT_EQ(Play("menu_ok"), 0u);
    // Starting music without a device must be harmless, and the frame after it must still succeed.
    detail::GetSystemVariables().systemComponents->musicPlayers[0]->Play("menu_loop", 1, 0.0f);
    EXPECT_TRUE(m_host->RunFrame(0.1f));
    EXPECT_TRUE(m_log.Contains("Audio.Disabled is set"));
    EXPECT_TRUE(m_host->Stop());
}

TEST_F(AudioStartupTest, AnUnknownOutputDeviceFallsBackToTheDefaultOne)
{
    SetDefault("Audio.OutputDevice", "No Such Device");
    Start();
    EXPECT_TRUE(m_log.Contains("Audio device \"No Such Device\" could not be opened"));
    ASSERT_NE(GetOpenALContext(), nullptr);
    EXPECT_NE(Play("menu_ok"), 0u);
}

TEST_F(AudioStartupTest, DuringAnInterruptionNothingPlaysAndAfterItSoundsPlayAgain)
{
    Start();
    const SoundHandle before = Play("test_tone");
    ASSERT_NE(before, 0u);
    BeginAudioInterruption();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(Play("menu_ok"), 0u);
    // A frame runs during the interruption to show that the regular tick does not bring the sound
    // back by itself; the Play after it must still return 0.
    EXPECT_TRUE(m_host->RunFrame(0.1f));
    EXPECT_EQ(Play("menu_ok"), 0u);
    EndAudioInterruption();
    EXPECT_EQ(alcGetCurrentContext(), GetOpenALContext());
    EXPECT_NE(Play("menu_ok"), 0u);
}

TEST_F(AudioStartupTest, AReopenedDeviceTakesOverTheSoundsAndTheMusic)
{
    Start();
    const SoundHandle before = Play("test_tone");
    IMusicPlayer& music = *detail::GetSystemVariables().systemComponents->musicPlayers[0];
    music.Play("menu_loop", 1, 0.0f);
    ASSERT_TRUE(music.IsPlaying());

    ASSERT_TRUE(ReopenAudioDevice());
    ASSERT_NE(GetOpenALContext(), nullptr);
    EXPECT_EQ(alcGetCurrentContext(), GetOpenALContext());
    EXPECT_TRUE(music.IsPlaying());
    // The music continues on the new device, but a handle handed out before the reopening no
    // longer counts as playing.
    EXPECT_FALSE(Sounds()->IsPlaying(before));
    while (GetThreadedWorkQueue()->IsBusy())
        std::this_thread::yield();
    EXPECT_NE(Play("menu_ok"), 0u);
    EXPECT_TRUE(m_host->RunFrame(0.1f));
    EXPECT_TRUE(m_host->Stop());
}

TEST_F(AudioStartupTest, ADeviceThatCannotBeReopenedLeavesTheGameSilentUntilOneOpens)
{
    SetDefault("Audio.Disabled", "true");
    Start();
    // Reopening fails because the setting forbids audio. Clearing the setting below does not open
    // a device at once; that is left to the tick.
    EXPECT_FALSE(ReopenAudioDevice());
    EXPECT_EQ(Play("menu_ok"), 0u);
    SettingsHandler::Instance()->Set("Audio.Disabled", false);
    // The tick looks for a device once a second.
    EXPECT_TRUE(m_host->RunFrame(0.05f));
    EXPECT_EQ(GetOpenALContext(), nullptr);
    // The first frame passed 0.05 s, too short for a retry. These twelve add 1.2 s, which takes
    // the total to 1.25 s and past the one-second wait.
    for (int frame = 0; frame < 12; ++frame)
        EXPECT_TRUE(m_host->RunFrame(0.1f));
    EXPECT_NE(GetOpenALContext(), nullptr);
    while (GetThreadedWorkQueue()->IsBusy())
        std::this_thread::yield();
    EXPECT_NE(Play("menu_ok"), 0u);
}

TEST_F(AudioStartupTest, ABackEndInstalledBeforeTheHostIsKept)
{
    bool created = false;
    // Hooks set before the host exists make InstallOpenALSoundSystem return false, and the host
    // must then use them and open no OpenAL context.
    SetSoundSystemHooks({[&](std::shared_ptr<ISoundPlayer>&, MusicPlayers&) { created = true; }, {}, {}});
    EXPECT_FALSE(InstallOpenALSoundSystem());
    Start();
    EXPECT_TRUE(created);
    EXPECT_EQ(GetOpenALContext(), nullptr);
    m_host.reset();
    EXPECT_TRUE(HasSoundSystemHooks());
    // The hook refers to the local variable created, so it has to be removed before the test
    // returns. The host is destroyed above, and it must have left these hooks alone.
    SetSoundSystemHooks({});
}

} // namespace
} // namespace vek
