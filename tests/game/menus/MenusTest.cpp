/*
 * Drives a Menus state through its entry, its input handling and its frames, with a recorder in
 * place of the music player. A test builds the state with Make, lets Enter finish the background
 * entry, and then advances time with Run. What the state asked for is read from two lists: the
 * recorder's calls for music and m_requests for system messages. Settings and the music player
 * slot have to be prepared before Make, because the entry acts on them.
 */
#include "game/menus/Menus.h"

#include "engine/audio/IMusicPlayer.h"
#include "engine/foundation/SettingsHandler.h"
#include "engine/runtime/PopupStack.h"
#include "engine/runtime/WorkQueues.h"
#include "engine/ui/CompoundButton.h"
#include "game/menus/MainMenu.h"

#include "MainMenuFixture.h"

#include <string>
#include <thread>
#include <vector>

namespace vek {
namespace {

// Records what the state asks of the music; plays while told to.
class MusicRecorder : public IMusicPlayer
{
public:
    void Stop(float) override
    {
        calls.push_back("stop");
        playing = false;
    }
    // Setting a track leaves the playing flag alone. Only Start raises it, so a state that chose a
    // track without starting it would still count as silent.
    void SetTrack(const std::string& track) override { calls.push_back("track " + track); }
    void Start(int32_t mode, float) override
    {
        calls.push_back("start " + std::to_string(mode));
        playing = true;
    }
    // This call and the two other empty ones leave no trace in the list, so comparing the calls
    // says nothing about them.
    void Play(const std::string&, int32_t, float) override {}
    void SetPaused(bool) override {}
    bool IsPlaying() override { return playing; }
    void SetVolume(float, bool) override {}

    std::vector<std::string> calls;
    bool playing = false;
};

class MenusTest : public test::MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // Both queues must exist before a test makes its state, as Enter waits on the threaded one
        // and pumps the other.
        CreateWorkQueues();
        m_components.musicPlayers[0] = &m_music;
    }
    void TearDown() override
    {
        // The queues stop before the base fixture is torn down, the reverse of the order in SetUp.
        // The tests' states are locals and are already gone by then.
        System::StopWorkQueues();
        MainMenuFixture::TearDown();
    }

    std::unique_ptr<Menus> Make()
    {
        return std::make_unique<Menus>(
            [this](const System::SystemMessage& message) {
                // Only the kind is kept, so the tests can compare requests as plain numbers.
                m_requests.push_back(message.kind);
                return 0;
            },
            m_components);
    }
    // Runs the worker's jobs and the deliveries they post until the state has entered.
    static void Enter(Menus& menus)
    {
        // Each round lets the worker go idle and then delivers what it posted. A delivery may
        // queue further work, hence several rounds. The limit of 100 turns an entry that never
        // completes into a failed assertion.
        for (int i = 0; i < 100 && !menus.IsReady(); ++i) {
            while (GetThreadedWorkQueue()->IsBusy())
                std::this_thread::yield();
            GetPumpedWorkQueue()->Pump();
        }
        ASSERT_TRUE(menus.IsReady());
    }
    static void Run(Menus& menus, float seconds)
    {
        UpdateInfo info;
        info.dt = 0.05f;
        // Frames are 0.05 s long, so half a second is about ten updates. The float sum can drift
        // by a frame, so callers should keep a margin around a time they test.
        for (float t = 0.0f; t < seconds; t += info.dt)
            menus.Update(info);
    }

    MusicRecorder m_music;
    std::vector<int32_t> m_requests;
};

TEST_F(MenusTest, EntersOnTheMainMenuWithItsMusicAndItsExitAsksToQuit)
{
    const auto menus = Make();
    UserInput early;
    EXPECT_FALSE(menus->HandleInput(early)) << "input before the entry is not consumed";
    Enter(*menus);
    auto* main = dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(m_music.calls, (std::vector<std::string>{"track menu_loop", "start 1"}));

    main->OnExit();
    // The single element also shows that entering the menu sent no request of its own.
    EXPECT_EQ(m_requests, std::vector<int32_t>{4});
}

TEST_F(MenusTest, BlockedInputIsConsumedAndAPopupTakesInputBeforeTheMenu)
{
    const auto menus = Make();
    Enter(*menus);
    Run(*menus, 1.0f);
    auto* main = dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get());
    ASSERT_NE(main, nullptr);
    int starts = 0;
    main->OnStart = [&starts] { ++starts; };
    const fpVector2 start = Centre(main->buttons[0]->GetScreenRect());

    ShowPopupOk("title", "text", 0.0f);
    Run(*menus, 0.5f);
    UserInput tap;
    tap.pointer.position = start;
    // All three flags at once make a complete tap in one input, so a button under it would react
    // without a second frame.
    tap.pointer.hover = tap.pointer.pressed = tap.pointer.released = true;
    EXPECT_TRUE(menus->HandleInput(tap));
    EXPECT_EQ(starts, 0) << "the popup menu took it";
    // With the popup gone and a second run off, the next tap can only be stopped by the block
    // itself.
    ClearPopupStack();
    Run(*menus, 1.0f);

    menus->inputBlocked = true;
    UserInput blocked = tap;
    EXPECT_TRUE(menus->HandleInput(blocked));
    // The input counts as handled although the button did not fire: blocking swallows input and
    // does not pass it on.
    EXPECT_EQ(starts, 0);
}

TEST_F(MenusTest, TheMusicRestartTimerRunsOnlyWhileNoMusicPlays)
{
    const auto menus = Make();
    Enter(*menus);
    // The entry has already logged its track and start. Clearing them leaves only what the timer
    // causes.
    m_music.calls.clear();
    menus->musicRestartTimer = Menus::kMusicRestartDelay;
    Run(*menus, 5.0f);
    EXPECT_TRUE(m_music.calls.empty()) << "the main track still plays";
    // The timer is held at its full value while music plays, so the delay counts from the moment
    // of silence.
    EXPECT_FLOAT_EQ(menus->musicRestartTimer, Menus::kMusicRestartDelay);

    // The flag is set directly because Stop would add a call to the list that is checked next.
    m_music.playing = false;
    Run(*menus, Menus::kMusicRestartDelay - 0.5f);
    EXPECT_TRUE(m_music.calls.empty());
    // The two runs end half a second before and half a second after the delay, which keeps frame
    // rounding out of the result.
    Run(*menus, 1.0f);
    EXPECT_EQ(m_music.calls, (std::vector<std::string>{"track menu_loop", "start 1"}));
}

TEST_F(MenusTest, EveryTriggerAndTheEndOfACampaignOpenTheMainMenuForNow)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    // The engine's own settings, as its start-up registers them.
    settings.Register("Menus.EndGame", "", 0, SettingsHandler::kTemporary, SettingsHandler::kInternal);
    settings.Register("Menus.TriggerMenu", "", "", SettingsHandler::kTemporary, SettingsHandler::kInternal);
    for (const char* trigger : {"profiles_menu_profile_broken", "cutscene_menu", "no_such_menu"}) {
        settings.Set("Menus.TriggerMenu", Variant(trigger));
        const auto menus = Make();
        Enter(*menus);
        EXPECT_NE(dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get()), nullptr) << trigger;
        // The entry empties the trigger as it takes it, so the same trigger cannot act on a later
        // entry.
        EXPECT_EQ(settings.GetString("Menus.TriggerMenu"), "") << "taken: " << trigger;
    }
    // With both settings present the end of the campaign comes first, and the trigger stays in
    // place untouched.
    settings.Set("Menus.EndGame", Variant(1));
    settings.Set("Menus.TriggerMenu", Variant("cutscene_menu"));
    const auto menus = Make();
    Enter(*menus);
    EXPECT_NE(dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get()), nullptr);
    EXPECT_EQ(settings.GetString("Menus.TriggerMenu"), "cutscene_menu") << "left for the credits";
}

TEST_F(MenusTest, ARunWithoutMusicSkipsTheMusicSteps)
{
    // The slot is cleared before Make, so the state is without a player from its entry onwards.
    m_components.musicPlayers[0] = nullptr;
    const auto menus = Make();
    Enter(*menus);
    menus->musicRestartTimer = 1.0f;
    // Two seconds outlast the one-second timer, so an expiry without a player would fall within
    // this run.
    Run(*menus, 2.0f);
    EXPECT_NE(menus->GetSwitcher().GetCurrent(), nullptr);
}

} // namespace
} // namespace vek
