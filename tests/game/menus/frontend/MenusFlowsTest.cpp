/*
 * Runs the front end's profile flows against a real ProfileList filled by the tests: loading a
 * profile, starting a campaign, backing out, and the special entries. PutHeader prepares a slot,
 * Make and Enter bring the state up, then either a direct call or Press starts a flow. Its outcome
 * is read mainly from the popup titles, the current or pending menu of the switcher, and the
 * requests sent to the system. The popup stack and the settings are shared beyond one Menus, so
 * loops over several cases clear or reset them between passes.
 */
#include "game/menus/frontend/Menus.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/SystemStates.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/profiles/DifficultyMenu.h"
#include "game/menus/profiles/ProfileMenu.h"
#include "game/menus/profiles/ProfileScrollArea.h"
#include "game/session/saves/BuildVersion.h"
#include "game/session/saves/ProfileList.h"

#include "MenusFixture.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

using Requests = std::vector<std::pair<int32_t, int32_t>>;

const Requests kToIngame = {{1, System::kStateIngame}};
// The titles of the sample's two bundle introductions, base game first.
const std::vector<std::string> kIntroductions = {"Welcome aboard", "New content"};
// A header holding both names has nothing left to introduce, so the load flow goes on without a
// popup.
const std::set<std::string> kAllIntroduced = {"base_game", "salvage"};

class MenusFlowsTest : public test::MenusFixture
{
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        RegisterStateSettings();
        m_components.profileList = &m_profiles;
    }

    // {kind, id} of each request, in order.
    Requests Sent() const
    {
        Requests sent;
        for (size_t i = 0; i < m_requests.size(); ++i)
            sent.emplace_back(m_requests[i], static_cast<int32_t>(m_requestedStates.at(i)));
        return sent;
    }
    void ForgetRequests()
    {
        m_requests.clear();
        m_requestedStates.clear();
    }

    // The current profile's header as the game left it.
    void PutHeader(int index, bool campaign, const BuildVersion& version, std::set<std::string> introduced)
    {
        PersistentHeader header;
        // The header stores the opposite: campaign true means that no new campaign is pending.
        header.NewCampaignPending = !campaign;
        header.PackedBuildVersion = version.Pack();
        header.AnnouncedBundles = std::move(introduced);
        m_profiles.SelectProfile(index);
        ProfileList::AssignHeader(m_profiles.GetCurrentSlot(), header);
        // Set last, undoing an earlier MarkBroken on this slot; a case that wants a broken slot
        // marks it after this call.
        m_profiles.GetCurrentSlot().readable = true;
    }
    // The titles of the popups on the stack, oldest first.
    static std::vector<std::string> PopupTitles()
    {
        std::vector<std::string> titles;
        // The stack runs newest first, so inserting each title at the front turns the order round.
        for (const auto& popup : GetPopupStack())
            titles.insert(titles.begin(), std::static_pointer_cast<BasicPopup>(popup)->GetTitle());
        return titles;
    }
    // Closes the newest popup from code, as its button does.
    static void CloseNewestPopup()
    {
        const auto popup = std::static_pointer_cast<BasicPopup>(GetPopupStack().front());
        popup->SetResult(0);
        popup->Close();
        RemovePopup(popup);
    }
    // The menu shown once the pending one, if any, has replaced the current one.
    template <class T> static T* Shown(Menus& menus)
    {
        Run(menus, 1.5f);
        // Fetch again after every switch: this is a plain pointer to the switcher's current menu,
        // null if another type is shown.
        return dynamic_cast<T*>(menus.GetSwitcher().GetCurrent().get());
    }
    static bool Press(Menus& menus, const char* action)
    {
        UserInput input;
        // All three flags are set, so the action counts whichever of them a handler asks for.
        input.GetAction(action).flags = kActionPressed | kActionDown | kActionRepeat;
        const bool consumed = menus.HandleInput(input);
        Run(menus, 0.05f);
        return consumed;
    }

    ProfileList m_profiles;
};

// The load flow stops at an unreadable save or a newer build's; else a campaign loads and an empty profile
// goes on to the difficulty menu.
TEST_F(MenusFlowsTest, TheLoadFlowFollowsTheStateOfTheProfile)
{
    const struct
    {
        const char* name;
        bool readable, campaign;
        BuildVersion version;
        std::vector<std::string> popups;
        Requests requests;
        bool difficulty;
    } cases[] = {
        {"unreadable", false, true, {9, 1, 2, 0}, {"The profile cannot be read"}, {}, false},
        {"a newer build's", true, true, {9, 1, 3, 0}, {"The profile needs a newer game"}, {}, false},
        {"another major build's", true, true, {10, 1, 2, 0}, {}, kToIngame, false},
        {"this build's", true, true, {9, 1, 2, 0}, {}, kToIngame, false},
        {"an older build's", true, true, {9, 0, 9, 9}, {}, kToIngame, false},
        {"empty", true, false, {0, 0, 0, 0}, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutHeader(1, c.campaign, c.version, kAllIntroduced);
        if (!c.readable)
            ProfileList::MarkBroken(m_profiles.GetCurrentSlot());
        ForgetRequests();
        const auto menus = Make();
        Enter(*menus);
        menus->LoadProfile();
        EXPECT_EQ(PopupTitles(), c.popups);
        EXPECT_EQ(Sent(), c.requests);
        // Input is blocked exactly when a request went out, so a stopped flow leaves the player in
        // control.
        EXPECT_EQ(menus->inputBlocked, !c.requests.empty());
        // No Update has run since LoadProfile, so a menu it opened is still pending behind the
        // current one.
        EXPECT_EQ(dynamic_cast<DifficultyMenu*>(menus->GetSwitcher().GetPending().get()) != nullptr,
                  c.difficulty);
        ClearPopupStack();
    }
}

TEST_F(MenusFlowsTest, EachBundleIntroductionShowsOnceAndTheFlowGoesOnWhenItCloses)
{
    // An empty set of names makes both introductions due, and the build's own version keeps the
    // newer-build check out of the way.
    PutHeader(0, true, GetBuildVersion(), {});
    const auto menus = Make();
    Enter(*menus);
    menus->LoadProfile();
    EXPECT_EQ(PopupTitles(), std::vector<std::string>{kIntroductions[0]});
    EXPECT_TRUE(Sent().empty());
    // Closing the popup alone moves the flow on; no update of the menus is needed in between.
    CloseNewestPopup();
    EXPECT_EQ(PopupTitles(), std::vector<std::string>{kIntroductions[1]});
    EXPECT_TRUE(Sent().empty()) << "the load waits for the second";
    CloseNewestPopup();
    EXPECT_TRUE(PopupTitles().empty());
    EXPECT_EQ(Sent(), kToIngame);
    // The names are kept in the profile's header, which is why the second load below shows
    // nothing.
    EXPECT_EQ(m_profiles.GetCurrentSlot().header.AnnouncedBundles, kAllIntroduced);

    ForgetRequests();
    menus->LoadProfile();
    EXPECT_TRUE(PopupTitles().empty()) << "the same profile again";
    EXPECT_EQ(Sent(), kToIngame);
}

// Start, an empty profile, the introductions, a difficulty and its notice, closed by either button: the
// header and settings are written and the opening cutscene is asked for.
TEST_F(MenusFlowsTest, ANewCampaignRunsFromStartToTheOpeningCutscene)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    for (const char* button : {"menu_accept", "menu_cancel"}) {
        SCOPED_TRACE(button);
        PutHeader(0, false, {}, {});
        ForgetRequests();
        // Set back on each pass, so that "Junker" below cannot be left over from the first one.
        settings.Set("Cutscene.Name", Variant("Intro"));
        const auto menus = Make();
        Enter(*menus);
        Run(*menus, 1.0f);
        auto* main = dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get());
        ASSERT_NE(main, nullptr);
        main->OnStart();
        ProfileMenu* profiles = Shown<ProfileMenu>(*menus);
        ASSERT_NE(profiles, nullptr);
        EXPECT_FALSE(menus->GetSwitcher().IsCurrentBlurred());
        EXPECT_TRUE(Press(*menus, "menu_accept"));
        EXPECT_EQ(settings.GetString("Game.SaveGame"), "savegame_000.dat");
        for (const std::string& title : kIntroductions) {
            Run(*menus, 1.0f);
            EXPECT_EQ(PopupTitles(), std::vector<std::string>{title});
            EXPECT_TRUE(Press(*menus, "menu_accept"));
        }
        DifficultyMenu* difficulties = Shown<DifficultyMenu>(*menus);
        ASSERT_NE(difficulties, nullptr);
        EXPECT_TRUE(menus->GetSwitcher().IsCurrentBlurred()) << "modal";
        EXPECT_EQ(difficulties->GetFocusedSlot(), 0) << "the default, \"Regular\", after the hidden row";
        EXPECT_TRUE(Press(*menus, "menu_accept"));
        Run(*menus, 1.0f);
        EXPECT_EQ(PopupTitles(), std::vector<std::string>{"New campaign: Regular"});
        // The notice comes before the start; nothing is sent until one of its buttons is pressed.
        EXPECT_TRUE(Sent().empty());

        EXPECT_TRUE(Press(*menus, button));
        const PersistentHeader& header = m_profiles.GetCurrentSlot().header;
        EXPECT_EQ(header.Difficulty, "Regular");
        // Regular has index 1 although its row is slot 0: the index counts the hidden row, the
        // slot does not.
        EXPECT_EQ(header.LowestDifficultyIndex, 1u);
        EXPECT_EQ(settings.GetString("Cutscene.Name"), "Junker");
        // The ingame state is stored here while the request itself names the intro state, so the
        // cutscene runs first.
        EXPECT_EQ(settings.GetInt("Cutscene.SystemState"), System::kStateIngame);
        EXPECT_EQ(Sent(), (Requests{{1, System::kStateIntro}}));
        EXPECT_TRUE(menus->inputBlocked);
        EXPECT_EQ(menus->GetSwitcher().GetCurrent(), nullptr) << "no menu until the state ends";
        ClearPopupStack();
    }
}

TEST_F(MenusFlowsTest, AnEasierDifficultyPlayedBeforeStaysTheLowest)
{
    PutHeader(0, false, {}, kAllIntroduced);
    PersistentHeader header = m_profiles.GetCurrentSlot().header;
    // 0 ranks below the index Veteran has, so starting on Veteran must not raise the stored
    // minimum.
    header.LowestDifficultyIndex = 0;
    ProfileList::AssignHeader(m_profiles.GetCurrentSlot(), header);
    const auto menus = Make();
    Enter(*menus);
    menus->StartNewGame("Veteran");
    EXPECT_EQ(m_profiles.GetCurrentSlot().header.Difficulty, "Veteran");
    EXPECT_EQ(m_profiles.GetCurrentSlot().header.LowestDifficultyIndex, 0u);
}

TEST_F(MenusFlowsTest, BackingOutOfTheDifficultiesRefocusesTheCurrentProfile)
{
    // Profile 2 rather than 0, so a menu that merely focused its first row would fail.
    PutHeader(2, false, {}, kAllIntroduced);
    const auto menus = Make();
    Enter(*menus);
    menus->OpenProfileMenu();
    ProfileMenu* profiles = Shown<ProfileMenu>(*menus);
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->GetScrollArea()->navigation->GetFocusedIndex(), 2);
    EXPECT_TRUE(Press(*menus, "menu_accept"));
    ASSERT_NE(Shown<DifficultyMenu>(*menus), nullptr);
    EXPECT_TRUE(Press(*menus, "menu_cancel"));
    // The old pointer belongs to the menu that the difficulties replaced, so the new one is
    // fetched before its focus is checked.
    profiles = Shown<ProfileMenu>(*menus);
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->GetScrollArea()->navigation->GetFocusedIndex(), 2);
    EXPECT_FALSE(menus->GetSwitcher().IsCurrentBlurred());
    EXPECT_TRUE(Press(*menus, "menu_cancel"));
    EXPECT_NE(Shown<MainMenu>(*menus), nullptr);
}

// A save the game could not load brings it back to the profiles with the notice, and the music plays.
TEST_F(MenusFlowsTest, TheBrokenProfileTriggerOpensTheProfilesWithItsNotice)
{
    SettingsHandler::Instance()->Set("Menus.TriggerMenu", Variant(Menus::kBrokenProfileTrigger));
    const auto menus = Make();
    Enter(*menus);
    EXPECT_NE(dynamic_cast<ProfileMenu*>(menus->GetSwitcher().GetCurrent().get()), nullptr);
    EXPECT_EQ(PopupTitles(), std::vector<std::string>{"The profile cannot be read"});
    // The trigger is emptied once used, so the next entry starts normally.
    EXPECT_EQ(SettingsHandler::Instance()->GetString("Menus.TriggerMenu"), "");
    EXPECT_EQ(m_music.calls, (std::vector<std::string>{"track menu_loop", "start 1"}));
}

// Only the first entry skips: straight into the current profile's load flow, without the front end's music.
TEST_F(MenusFlowsTest, SkippingTheMainMenuLoadsTheCurrentProfileOnTheFirstEntryOnly)
{
    PutHeader(1, true, GetBuildVersion(), kAllIntroduced);
    // Both are static and outlast a Menus object; clearing enteredOnce makes the next entry count
    // as the first whatever tests ran before.
    Menus::enteredOnce = false;
    Menus::skipMainMenu = true;
    {
        const auto menus = Make();
        Enter(*menus);
        EXPECT_NE(dynamic_cast<ProfileMenu*>(menus->GetSwitcher().GetCurrent().get()), nullptr);
        EXPECT_EQ(Sent(), kToIngame);
        EXPECT_TRUE(m_music.calls.empty());
    }
    ForgetRequests();
    m_music.calls.clear();
    const auto menus = Make();
    Enter(*menus);
    EXPECT_NE(dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get()), nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_music.calls, (std::vector<std::string>{"track menu_loop", "start 1"}));
    Menus::skipMainMenu = false;
}

// Without a profile list (a run of the engine alone) the start button leaves the main menu in place.
TEST_F(MenusFlowsTest, WithoutProfilesTheProfileMenuFallsBackToTheMainMenu)
{
    // Takes away the list that SetUp installed, before Make passes the components on.
    m_components.profileList = nullptr;
    const auto menus = Make();
    Enter(*menus);
    Run(*menus, 1.0f);
    menus->OpenProfileMenu();
    EXPECT_NE(Shown<MainMenu>(*menus), nullptr);
}

} // namespace
} // namespace vek
