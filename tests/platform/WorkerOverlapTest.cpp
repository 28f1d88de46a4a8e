#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/input/InputNames.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/SystemVariables.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/session/saves/PersistentHeader.h"
#include "game/session/saves/ProfileList.h"

#include "GameHostTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace vek {
namespace {

namespace fs = std::filesystem;

// The worker builds while the main thread keeps going, as on a player's machine: its frames do not wait for
// the worker, and each reads settings, takes a key and plays sounds (whose pitch and sample are drawn from
// the global generator). Under ThreadSanitizer (./test --tsan) whatever the two threads share without a
// lock is reported here.
class WorkerOverlapTest : public test::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        m_hooks.createProfileList = [this] { return m_profiles = std::make_shared<ProfileList>(); };
        const auto initGraphics = m_hooks.initGameGraphics;
        m_hooks.initGameGraphics = [this, initGraphics](SystemComponents& components,
                                                        System::MessageHandler send) {
            m_components = &components;
            initGraphics(components, send);
        };
        ASSERT_TRUE(MakeHost().Start(true)) << m_host->GetError();
        for (int frame = 0; frame < 10; ++frame)
            ASSERT_TRUE(m_host->RunFrame(kFrameTime)) << m_host->GetError();
        // As the profile and difficulty menus leave them.
        PersistentHeader header = m_profiles->GetCurrentSlot().header;
        header.Difficulty = "Regular";
        ProfileList::AssignHeader(m_profiles->GetCurrentSlot(), header);
        SettingsHandler::Instance()->Set("Game.SaveGame", Variant("savegame_000.dat"));
    }

    // One frame of a busy main thread.
    void BusyFrame()
    {
        const SettingsHandler& settings = *SettingsHandler::Instance();
        m_read += settings.GetFloat("SoundVolume") + float(settings.GetBool("Game.Subtitles")) +
                  float(settings.Has("Debug.SetEncounter"));
        auto& input = static_cast<InputHandler&>(*m_platform->inputHandler);
        const ButtonEnum key = InputKeyFromName(m_frames % 2 == 0 ? "Key.Space" : "Key.Return");
        input.InjectPress(key);
        for (const char* cue : {"menu_ok", "ship_step"})
            m_components->soundPlayer->Play(cue, 0, fpVector3(), 1.0f, 1.0f);
        ASSERT_TRUE(m_host->RunFrame(kFrameTime)) << m_host->GetError();
        input.InjectRelease(key);
        ++m_frames;
    }

    // Switches to the state, then runs busy frames until it is current and the worker has been idle for a
    // few frames, for a few seconds at most.
    void SwitchWhileBusy(int32_t state)
    {
        System::HandleMessage({1, state});
        int idleFrames = 0;
        for (int frame = 0; frame < 2000 && idleFrames < 10; ++frame) {
            BusyFrame();
            const bool switched = detail::GetSystemVariables().currentStateId == state;
            idleFrames = switched && !GetThreadedWorkQueue()->IsBusy() ? idleFrames + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(idleFrames, 10) << "the switch or the worker never finished";
        EXPECT_EQ(m_host->GetError(), "");
    }

    fs::path SaveFile() const { return fs::path(m_options.userDataFolder) / "savegame_000.dat"; }

    static constexpr float kFrameTime = 1.0f / 60.0f;
    std::shared_ptr<ProfileList> m_profiles;
    SystemComponents* m_components = nullptr;
    float m_read = 0.0f;
    int m_frames = 0;
};

TEST_F(WorkerOverlapTest, ANewCampaignIsBuiltWhileTheMainThreadRuns)
{
    SwitchWhileBusy(System::kStateIngame);
    EXPECT_TRUE(fs::exists(SaveFile())) << "the new campaign was built and written";
}

TEST_F(WorkerOverlapTest, ASavedCampaignLoadsWhileTheMainThreadRuns)
{
    SwitchWhileBusy(System::kStateIngame);
    ASSERT_TRUE(fs::exists(SaveFile()));
    SwitchWhileBusy(System::kStateMenus);
    SettingsHandler::Instance()->Set("Game.LoadSaveGame", Variant(true));
    SwitchWhileBusy(System::kStateIngame);
    EXPECT_FALSE(SettingsHandler::Instance()->GetBool("Game.LoadSaveGame")) << "the build took it";
    EXPECT_EQ(SettingsHandler::Instance()->GetString("Menus.TriggerMenu"), "") << "the save loaded";
}

TEST_F(WorkerOverlapTest, ACutsceneLoadsWhileTheMainThreadRuns)
{
    SettingsHandler::Instance()->Set("Cutscene.Name", Variant("Intro"));
    SwitchWhileBusy(System::kStateIntro);
}

} // namespace
} // namespace vek
