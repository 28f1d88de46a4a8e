/*
 * Walks the front end's Menus state from the main menu into the extras and back, and checks which
 * menu is current after every step. Callbacks or a cancel input start a switch, and one second of
 * updates then lets it finish before Current is asked. State changes are not carried out here: the
 * tests read the recorded requests and settings, and build a second Menus to stand for the return.
 */
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/SystemStates.h"
#include "game/menus/extras/ContactMenu.h"
#include "game/menus/extras/CreditsMenu.h"
#include "game/menus/extras/CutsceneMenu.h"
#include "game/menus/extras/ExtrasMenu.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/frontend/Menus.h"

#include "../frontend/MenusFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace vek {
namespace {

// The front end from the main menu on, through the extras' menus.
class ExtrasNavigationTest : public test::MenusFixture
{
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        RegisterStateSettings();
        // The cutscenes load at start-up, before any state.
        DefinitionTableBase::LoadTablesOnce(1);
        m_menus = Make();
        Enter(*m_menus);
        Run(*m_menus, 1.0f);
    }
    void TearDown() override
    {
        // The state is destroyed first, while everything the fixture set up still exists.
        m_menus.reset();
        MenusFixture::TearDown();
    }

    template <class T> T* Current() const
    {
        // Null when the current menu is of another type, so this also serves as the test of where
        // the front end is.
        return dynamic_cast<T*>(m_menus->GetSwitcher().GetCurrent().get());
    }
    // Runs the state until the menu switch is done.
    ExtrasMenu* OpenExtras()
    {
        // The main menu must be current, as the result of Current is used without a check.
        Current<MainMenu>()->OnExtras();
        Run(*m_menus, 1.0f);
        return Current<ExtrasMenu>();
    }
    void Cancel()
    {
        UserInput input;
        input.GetAction("menu_cancel").flags = kActionDown | kActionPressed;
        m_menus->HandleInput(input);
        Run(*m_menus, 1.0f);
    }

    std::unique_ptr<Menus> m_menus;
};

TEST_F(ExtrasNavigationTest, EachBackLeadsOneStepTowardsTheMainMenu)
{
    const struct
    {
        const char* name;
        std::function<void(ExtrasMenu&)> open;
        std::function<bool(const Menu*)> opened;
        bool blurred;
    } cases[] = {
        {"the cutscene list", [](ExtrasMenu& extras) { extras.OnCutscenes(); },
         [](const Menu* menu) { return dynamic_cast<const CutsceneMenu*>(menu) != nullptr; }, false},
        {"the contact page", [](ExtrasMenu& extras) { extras.OnContact(); },
         [](const Menu* menu) { return dynamic_cast<const ContactMenu*>(menu) != nullptr; }, true},
    };
    // A round starts and ends on the main menu, which is what lets the next one call OpenExtras
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtrasMenu* extras = OpenExtras();
        ASSERT_NE(extras, nullptr);
        EXPECT_FALSE(m_menus->GetSwitcher().IsCurrentBlurred());
        c.open(*extras);
        Run(*m_menus, 1.0f);
        ASSERT_TRUE(c.opened(m_menus->GetSwitcher().GetCurrent().get()));
        EXPECT_EQ(m_menus->GetSwitcher().IsCurrentBlurred(), c.blurred) << "only the contact page is modal";
        Cancel();
        ASSERT_NE(Current<ExtrasMenu>(), nullptr) << "back on the extras";
        Cancel();
        ASSERT_NE(Current<MainMenu>(), nullptr) << "and from there on the main menu";
    }
}

TEST_F(ExtrasNavigationTest, CreditsFromTheExtrasGoBackThereAndLeaveTheMusicAlone)
{
    ExtrasMenu* extras = OpenExtras();
    ASSERT_NE(extras, nullptr);
    // Cleared after the extras are open, so any call found later comes from the credits or the way
    // back.
    m_music.calls.clear();
    extras->OnCredits();
    Run(*m_menus, 1.0f);
    ASSERT_NE(Current<CreditsMenu>(), nullptr);
    Cancel(); // shows the skip prompt
    ASSERT_NE(Current<CreditsMenu>(), nullptr);
    Cancel(); // skips
    EXPECT_NE(Current<ExtrasMenu>(), nullptr);
    EXPECT_TRUE(m_music.calls.empty());
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(ExtrasNavigationTest, ACutsceneFromTheListPlaysInTheIntroStateAndTheNextEntryReopensTheList)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    settings.Set("Game.CutscenesPlayed", Variant(2));
    OpenExtras()->OnCutscenes();
    Run(*m_menus, 1.0f);
    CutsceneMenu* list = Current<CutsceneMenu>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->buttons.size(), 3u);
    // Index 1 is the second cutscene. Playing it leaves its name and the state to return to in the
    // settings, and asks for the intro state; the Menus state itself goes on running.
    list->Play(1);
    EXPECT_EQ(m_requests, std::vector<int32_t>{1}) << "a switch with a fade";
    EXPECT_EQ(m_requestedStates, std::vector<int64_t>{System::kStateIntro});
    EXPECT_EQ(settings.GetString("Cutscene.Name"), "Finale");
    EXPECT_EQ(settings.GetInt("Cutscene.SystemState"), System::kStateMenus);
    EXPECT_FALSE(m_menus->inputBlocked);
    EXPECT_EQ(Current<CutsceneMenu>(), list) << "the list stays until the state ends";

    // The assignment destroys the old state and its menus, so list must not be used from here on.
    m_menus = Make();
    Enter(*m_menus);
    // No Run is needed first: entering the state already puts the list in place, without passing
    // through the main menu.
    EXPECT_NE(Current<CutsceneMenu>(), nullptr);
    EXPECT_EQ(settings.GetString("Menus.TriggerMenu"), "") << "the trigger is taken";
}

} // namespace
} // namespace vek
