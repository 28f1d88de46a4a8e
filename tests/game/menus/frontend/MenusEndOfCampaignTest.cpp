/*
 * Plays the front end's return after a campaign from start to end. EnterAtTheEndOfACampaign sets
 * the settings, builds a new Menus and lets it load; the helpers then press through credits and
 * ranking and close the notice, with Run advancing time between the steps. "Menus.EndGame" is the
 * shared flag that sends the credits on to the ranking and is cleared when the ranking closes, so
 * credits opened later from the extras return there. The helpers have to be called in the order
 * the menus appear.
 */
#include "game/menus/frontend/Menus.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/menus/extras/CreditsMenu.h"
#include "game/menus/extras/ExtrasMenu.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/ranking/RankingMenu.h"
#include "game/space/SpaceMapAsset.h"

#include "MenusFixture.h"

#include <string>
#include <vector>

namespace vek {
namespace {

using Strings = std::vector<std::string>;

// The front end as a finished campaign comes back to it, with a recording music player and the popup stack.
class MenusEndOfCampaignTest : public test::MenusFixture
{
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        RegisterStateSettings();
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
    }
    void TearDown() override
    {
        // Destroyed while the work queues and the music recorder still stand; the base teardown
        // stops the queues.
        m_menus.reset();
        MenusFixture::TearDown();
    }

    // The finale's return: "Menus.EndGame" set, with a trigger that must outlive the credits.
    void EnterAtTheEndOfACampaign()
    {
        SettingsHandler& settings = *SettingsHandler::Instance();
        settings.Set("Menus.EndGame", Variant(1));
        settings.Set("Menus.TriggerMenu", Variant("cutscene_menu"));
        // Drops what an earlier state asked for, so the recorded calls begin with this entry.
        m_music.calls.clear();
        // The old state is destroyed first; assigning alone would build the new one while the old
        // one still lived.
        m_menus.reset();
        m_menus = Make();
        Enter(*m_menus);
    }
    template <class T> T* Current() const
    {
        // Null both when no menu is current and when the current one is of another type.
        return dynamic_cast<T*>(m_menus->GetSwitcher().GetCurrent().get());
    }
    // The credits' first press shows the skip prompt, the second skips; the switch is then run.
    void SkipCredits()
    {
        for (int i = 0; i < 2; ++i) {
            UserInput input;
            input.GetAction("menu_cancel").flags = kActionDown | kActionPressed;
            m_menus->HandleInput(input);
            Run(*m_menus, 0.1f);
        }
        Run(*m_menus, 1.0f);
    }
    void CloseRanking()
    {
        // The accept press comes only once RankingMenu::kDelay has passed, with 0.1 s to spare for
        // the fixed update steps.
        Run(*m_menus, RankingMenu::kDelay + 0.1f);
        UserInput input;
        input.GetAction("menu_accept").flags = kActionDown | kActionPressed;
        m_menus->HandleInput(input);
        Run(*m_menus, 1.0f);
    }
    static Strings PopupTitles()
    {
        Strings titles;
        // The stack is walked from its front, so the newest title comes first.
        for (const auto& popup : GetPopupStack())
            titles.push_back(std::static_pointer_cast<BasicPopup>(popup)->GetTitle());
        return titles;
    }
    static void CloseNewestPopup(int button)
    {
        const auto popup = std::static_pointer_cast<BasicPopup>(GetPopupStack().front());
        // The result is stored before Close, so whatever reacts to the closing can read which
        // button it was.
        popup->SetResult(button);
        popup->Close();
        RemovePopup(popup);
    }
    static bool EndGameSet() { return SettingsHandler::Instance()->GetBool("Menus.EndGame"); }

    std::unique_ptr<Menus> m_menus;
};

TEST_F(MenusEndOfCampaignTest, CreditsRankingNoticeThenTheMainMenu)
{
    EnterAtTheEndOfACampaign();
    ASSERT_NE(Current<CreditsMenu>(), nullptr);
    EXPECT_FLOAT_EQ(m_menus->GetLogo().amount, 1.0f) << "the logo starts hidden";
    EXPECT_EQ(m_music.calls, (Strings{"track music_credits", "start 0"})) << "once, and no main-menu track";
    EXPECT_EQ(SettingsHandler::Instance()->GetString("Menus.TriggerMenu"), "cutscene_menu") << "untouched";

    Run(*m_menus, 5.0f);
    EXPECT_EQ(m_music.calls.size(), 2u) << "the main-menu track waits while the credits track plays";
    m_music.playing = false; // the credits track has ended
    // 0.2 s short of the delay no new track is asked for; the next 0.4 s carry the time 0.2 s past
    // it, wide enough for steps of 0.05 s.
    Run(*m_menus, Menus::kMusicRestartDelay - 0.2f);
    EXPECT_EQ(m_music.calls.size(), 2u);
    Run(*m_menus, 0.4f);
    EXPECT_EQ(m_music.calls, (Strings{"track music_credits", "start 0", "track menu_loop", "start 1"}));

    SkipCredits();
    ASSERT_NE(Current<RankingMenu>(), nullptr);
    EXPECT_TRUE(m_menus->GetSwitcher().IsCurrentBlurred());
    EXPECT_TRUE(EndGameSet()) << "the credits' closing reads it without taking it";
    EXPECT_TRUE(PopupTitles().empty());

    CloseRanking();
    EXPECT_FALSE(EndGameSet()) << "taken when the ranking closes";
    EXPECT_EQ(PopupTitles(), Strings{"New game plus"});
    EXPECT_EQ(Current<MainMenu>(), nullptr) << "the main menu waits for the notice";
    CloseNewestPopup(1);
    Run(*m_menus, 1.0f);
    EXPECT_NE(Current<MainMenu>(), nullptr) << "any button leads on";
    EXPECT_TRUE(PopupTitles().empty());
}

TEST_F(MenusEndOfCampaignTest, TheNoticeShowsAtEveryCampaignEndAndNeverAfterTheExtrasCredits)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EnterAtTheEndOfACampaign();
        SkipCredits();
        ASSERT_NE(Current<RankingMenu>(), nullptr);
        CloseRanking();
        EXPECT_EQ(PopupTitles(), Strings{"New game plus"});
        // Button 0 here and 1 in the test above lead on alike.
        CloseNewestPopup(0);
        Run(*m_menus, 1.0f);
        ASSERT_NE(Current<MainMenu>(), nullptr);
    }

    Current<MainMenu>()->OnExtras();
    Run(*m_menus, 1.0f);
    ASSERT_NE(Current<ExtrasMenu>(), nullptr);
    // Cleared just before the credits open, so the empty list at the end shows that neither
    // opening nor leaving them made a recorded music call.
    m_music.calls.clear();
    Current<ExtrasMenu>()->OnCredits();
    Run(*m_menus, 1.0f);
    ASSERT_NE(Current<CreditsMenu>(), nullptr);
    SkipCredits();
    EXPECT_NE(Current<ExtrasMenu>(), nullptr) << "back to the extras, never the ranking";
    EXPECT_TRUE(PopupTitles().empty());
    EXPECT_TRUE(m_music.calls.empty());
}

} // namespace
} // namespace vek
