/*
 * Runs the program's host frame by frame and takes a new campaign from the main menu through the
 * profile, the introductions, the difficulty and the cutscene, until its save exists and can be
 * read back. The test waits for the screen or popup it needs before it presses Return, since an
 * early press would reach another one. RunUntil waits for a condition, while RunFrames lets a
 * fixed stretch of time pass.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/input/InputNames.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/SystemVariables.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/frontend/Menus.h"
#include "game/menus/profiles/DifficultyMenu.h"
#include "game/menus/profiles/ProfileMenu.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/saves/ProfileList.h"
#include "game/session/saves/SaveFile.h"
#include "game/session/states/Intro.h"

#include "../../../platform/GameHostTest.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

constexpr float kFrameTime = 1.0f / 60.0f;

// The whole program without a window: key presses lead from the main menu's start to a campaign.
class ProfileRoadTest : public test::GameHostTest
{
protected:
    // Frames until the condition holds, each after the worker's jobs; false when it never did.
    bool RunUntil(const std::function<bool()>& condition, int frames = 3000)
    {
        // The condition is tested before each frame and once more after the last. At this frame
        // time 3000 frames are 50 seconds of game time, however fast they run; the wait for the
        // worker is not counted in them.
        for (int frame = 0; frame < frames; ++frame) {
            if (condition())
                return true;
            while (GetThreadedWorkQueue() && GetThreadedWorkQueue()->IsBusy())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!m_host->RunFrame(kFrameTime))
                return false;
        }
        return condition();
    }
    void RunFrames(int frames)
    {
        // A failed assert leaves only this helper; the test that called it goes on.
        for (int frame = 0; frame < frames; ++frame)
            ASSERT_TRUE(m_host->RunFrame(kFrameTime)) << m_host->GetError();
    }
    void PressReturn()
    {
        auto& input = static_cast<InputHandler&>(*m_platform->inputHandler);
        const ButtonEnum key = InputKeyFromName("Key.Return");
        // Press and release get a frame each, so the next call is a new press and not a key still
        // held.
        input.InjectPress(key);
        ASSERT_TRUE(m_host->RunFrame(kFrameTime)) << m_host->GetError();
        input.InjectRelease(key);
        ASSERT_TRUE(m_host->RunFrame(kFrameTime)) << m_host->GetError();
    }
    static int32_t StateId() { return detail::GetSystemVariables().currentStateId; }
    template <class T> static T* Current()
    {
        // Null unless Menus is the current state, is ready and has no switch pending, so a menu
        // that is about to be replaced is not reported.
        auto* menus = dynamic_cast<Menus*>(detail::GetSystemVariables().currentState.get());
        return menus && menus->IsReady() && !menus->GetSwitcher().GetPending()
                   ? dynamic_cast<T*>(menus->GetSwitcher().GetCurrent().get())
                   : nullptr;
    }
};

TEST_F(ProfileRoadTest, PressesLeadFromStartThroughTheOpeningCutsceneToTheNewCampaignsSave)
{
    std::shared_ptr<ProfileList> profiles;
    m_hooks.createProfileList = [&profiles] { return profiles = std::make_shared<ProfileList>(); };
    ASSERT_TRUE(MakeHost().Start(true)) << m_host->GetError();
    // Each change is recorded in order, so the first name can be checked even if the setting has
    // changed again by then.
    std::vector<std::string> cutscenes;
    const ConnectionHandle named =
        SettingsHandler::Instance()
            ->GetChangedEvent("Cutscene.Name")
            .Connect([&cutscenes](const Variant& value) { cutscenes.push_back(value.AsString()); });

    ASSERT_TRUE(RunUntil([] { return Current<MainMenu>() != nullptr; }));
    RunFrames(30); // the entry fade
    PressReturn(); // start
    ASSERT_TRUE(RunUntil([] { return Current<ProfileMenu>() != nullptr; }));
    PressReturn(); // the first, empty profile
    // The sample's two bundle introductions, each answered as it shows.
    int introductions = 0;
    // Return is pressed only while a popup shows, as it would otherwise act on the menu below.
    // After 20 rounds of 30 frames the loop gives up and the assert after it fails.
    for (int step = 0; step < 20 && !Current<DifficultyMenu>(); ++step) {
        RunFrames(30);
        if (HasPopup()) {
            PressReturn();
            ++introductions;
        }
    }
    ASSERT_NE(Current<DifficultyMenu>(), nullptr);
    EXPECT_EQ(introductions, 2);
    PressReturn(); // "Regular", the default
    RunFrames(30);
    ASSERT_TRUE(HasPopup()) << "the start notice";
    PressReturn();

    ASSERT_TRUE(RunUntil([] { return StateId() == System::kStateIntro; }));
    ASSERT_FALSE(cutscenes.empty());
    EXPECT_EQ(cutscenes.front(), "Junker") << "set by the front end, then read by the state";
    const auto* intro = dynamic_cast<Intro*>(detail::GetSystemVariables().currentState.get());
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro->GetPlayer(), nullptr) << "the cutscene exists";

    const fs::path save = fs::path(m_options.userDataFolder) / "savegame_000.dat";
    // Both parts are needed: the state alone does not prove that a save was written, and the file
    // alone does not prove that the campaign runs. 6000 frames are 100 seconds of game time.
    ASSERT_TRUE(RunUntil([&save] { return StateId() == System::kStateIngame && fs::exists(save); }, 6000))
        << m_host->GetError();
    RunFrames(30);
    EXPECT_EQ(m_host->GetError(), "");
    uint32_t version = 0;
    const std::shared_ptr<InputArchive> in = SaveFile::Read("savegame_000.dat", version);
    ASSERT_NE(in, nullptr);
    Persistent read;
    ASSERT_NO_THROW(read.Load(*in));
    EXPECT_EQ(read.Difficulty, "Regular");
    ASSERT_TRUE(m_host->Stop()) << m_host->GetError();
}

} // namespace
} // namespace vek
