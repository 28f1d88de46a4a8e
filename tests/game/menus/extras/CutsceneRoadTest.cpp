/*
 * Drives the program frame by frame through main menu, extras, cutscene list, intro state and back
 * to the list. RunUntil advances the host until a condition holds, and the conditions look up the
 * current state and menu afresh through CurrentMenus and CurrentMenu. Pointers taken from a lookup
 * are used before the next RunUntil, since its frames may replace the menu or the state.
 */
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/SystemVariables.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/menus/extras/CutsceneMenu.h"
#include "game/menus/extras/ExtrasMenu.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/frontend/Menus.h"
#include "game/session/states/CutscenePlayer.h"
#include "game/session/states/Intro.h"

#include "../../../platform/GameHostTest.h"

#include <chrono>
#include <functional>
#include <thread>

namespace vek {
namespace {

// The whole program on the headless host, from the front end into the intro state and back.
class CutsceneRoadTest : public test::GameHostTest
{
protected:
    static Menus* CurrentMenus()
    {
        const detail::SystemVariables& system = detail::GetSystemVariables();
        auto* menus = dynamic_cast<Menus*>(system.currentState.get());
        // Null while another state runs or the front end is not ready yet, so a caller can poll
        // this across a state change.
        return system.currentStateId == System::kStateMenus && menus && menus->IsReady() ? menus : nullptr;
    }
    template <class T> static T* CurrentMenu()
    {
        Menus* menus = CurrentMenus();
        return menus ? dynamic_cast<T*>(menus->GetSwitcher().GetCurrent().get()) : nullptr;
    }
    // Frames until done, as a run of the program does them; false when it never was.
    bool RunUntil(const std::function<bool()>& done)
    {
        // At 1/30 s a frame this allows 100 s of program time before the wait counts as failed.
        for (int frame = 0; frame < 3000; ++frame) {
            if (done())
                return true;
            // Background work ends before the frame starts, so the number of frames needed depends
            // less on how fast the worker threads are.
            GetThreadedWorkQueue()->WaitUntilIdle();
            if (!m_host->RunFrame(1.0f / 30.0f)) {
                ADD_FAILURE() << m_host->GetError();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // The last frame may have met the condition, and the loop has not looked since.
        return done();
    }
};

TEST_F(CutsceneRoadTest, ACutscenePlayedFromTheListReturnsToTheListThroughTheIntroState)
{
    ASSERT_TRUE(MakeHost().Start(true)) << m_host->GetError();
    ASSERT_TRUE(RunUntil([] { return CurrentMenu<MainMenu>() != nullptr; }));
    // Set before the list is opened, as its button count follows from this index: 2 gives the
    // three buttons expected below.
    SettingsHandler::Instance()->Set(CutscenePlayer::kPlayedSetting, Variant(2));
    CurrentMenu<MainMenu>()->OnExtras();
    ASSERT_TRUE(RunUntil([] { return CurrentMenu<ExtrasMenu>() != nullptr; }));
    CurrentMenu<ExtrasMenu>()->OnCutscenes();
    ASSERT_TRUE(RunUntil([] { return CurrentMenu<CutsceneMenu>() != nullptr; }));
    CutsceneMenu* list = CurrentMenu<CutsceneMenu>();
    ASSERT_EQ(list->buttons.size(), 3u);
    list->buttons[0]->Click();

    ASSERT_TRUE(RunUntil([] { return detail::GetSystemVariables().currentStateId == System::kStateIntro; }));
    const auto* intro = dynamic_cast<const Intro*>(detail::GetSystemVariables().currentState.get());
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro->GetPlayer(), nullptr) << "the intro state found the cutscene by its name";
    ASSERT_TRUE(RunUntil([] { return CurrentMenus() != nullptr; }))
        << "the cutscene ends and the front end is back";
    EXPECT_NE(CurrentMenu<CutsceneMenu>(), nullptr) << "on the cutscene list, not the main menu";
    EXPECT_EQ(SettingsHandler::Instance()->GetString("Menus.TriggerMenu"), "") << "the trigger was taken";
    EXPECT_EQ(m_host->GetError(), "");
    ASSERT_TRUE(m_host->Stop()) << m_host->GetError();
}

} // namespace
} // namespace vek
