/*
 * Checks the menu of three profile slots: what each shows, where it stands, how one is chosen and
 * how one is erased. PutCampaign and PutBroken set a slot's state in m_profiles, the list the menu
 * works on, and PutFile adds a file where the erasing is followed on disk. Choosing takes two
 * steps, the focus and then accept or a second tap, and writes the settings that name the save to
 * use. Erasing takes two as well: the popup's yes marks the slot, and the next update erases it.
 */
#include "game/menus/profiles/ProfileMenu.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "game/menus/profiles/ProfileScrollArea.h"
#include "game/menus/profiles/ProfileSlotButton.h"

#include "ProfileMenusFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace vek {
namespace {

class ProfileMenuTest : public test::ProfileMenusFixture
{
protected:
    bool EraseEntryHidden(const ProfileMenu& menu) const
    {
        return menu.GetIndicatorBar()->GetEntries().at(ProfileMenu::kEraseEntry).hidden;
    }
    // Focuses the slot, as the keys or a first tap do.
    static void Focus(ProfileMenu& menu, int index)
    {
        // The erase entry follows the focused slot and is read after an update, so the update
        // belongs to the focusing.
        menu.GetScrollArea()->SelectIndex(index);
        Step(menu);
    }
    std::filesystem::path UserFile(int index) const
    {
        return m_user.Path() / "user" / ProfileList::FileName(index);
    }
    // A file in the profile's place.
    void PutFile(int index, const char* text) const
    {
        // Opening a stream creates no folders, and a failed open would pass in silence, hence the
        // check at the end. The stream is a temporary that closes with its statement, so the text
        // is written out before the check runs.
        std::filesystem::create_directories(UserFile(index).parent_path());
        std::ofstream(UserFile(index)) << text;
        ASSERT_TRUE(std::filesystem::exists(UserFile(index)));
    }
};

TEST_F(ProfileMenuTest, EachSlotShowsItsProfileAndOffersToEraseOnlyACampaignOrABrokenSave)
{
    PutCampaign(1, "Regular", 3725.0);
    PutBroken(2);
    // Both helpers above leave their slot selected, so the current profile is set back to the
    // first before the menu is made.
    m_profiles.SelectProfile(0);
    ProfileMenu menu(&m_menu, m_profiles);
    ASSERT_NE(menu.GetScrollArea(), nullptr);
    ASSERT_NE(menu.GetIndicatorBar(), nullptr);
    // Row i describes slot i, so the order is tied to the set-up above. Slots count from 0 but
    // headers from 1, and 3725 seconds are 3600 + 2 * 60 + 5, shown as 01:02:05.
    const struct
    {
        const char* name;
        const char* header;
        const char* time;
        const char* difficulty;
        bool erasable;
    } cases[] = {
        {"empty", "Empty profile", "Start a new campaign", "", false},
        {"a readable campaign", "Profile 2", "01:02:05", "Regular", true},
        {"an unreadable save", "Profile 3 - Corrupt", "This save cannot be read.", "", true},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        Focus(menu, i);
        const ProfileSlotButton& slot = *menu.GetSlot(i);
        EXPECT_EQ(TextOf(slot, "label_header"), c.header);
        EXPECT_EQ(TextOf(slot, "label_time"), c.time);
        EXPECT_EQ(TextOf(slot, "label_difficulty"), c.difficulty);
        // HasCampaign tells whether there is something to erase, so a broken save counts too.
        EXPECT_EQ(menu.HasCampaign(i), c.erasable);
        EXPECT_EQ(EraseEntryHidden(menu), !c.erasable);
    }
}

// A difficulty the table no longer has names nothing rather than a missing line.
TEST_F(ProfileMenuTest, ACampaignOfAnUnknownDifficultyShowsNoDifficulty)
{
    PutCampaign(0, "Nightmare", 10.0);
    ProfileMenu menu(&m_menu, m_profiles);
    // The texts are read without any update, so they have to be there once the menu is
    // constructed.
    EXPECT_EQ(TextOf(*menu.GetSlot(0), "label_difficulty"), "");
    EXPECT_EQ(TextOf(*menu.GetSlot(0), "label_header"), "Profile 1");
}

// The three slots stand one below the other in the column beside the logo, above the input hints, and the
// menu opens on the current profile.
TEST_F(ProfileMenuTest, TheSlotsStandInAColumnAboveTheHintsFocusedOnTheCurrentProfile)
{
    m_profiles.SelectProfile(2);
    ProfileMenu menu(&m_menu, m_profiles);
    Step(menu);
    EXPECT_EQ(menu.GetScrollArea()->navigation->GetFocusedIndex(), 2);
    EXPECT_TRUE(menu.GetScrollArea()->inputLocked) << "no drag or wheel scrolling";
    const float hints = menu.GetIndicatorBar()->GetScreenRect().y;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const fpRect& rect = menu.GetSlot(i)->GetScreenRect();
        EXPECT_NEAR(rect.x + rect.width / 2.0f, 1440.0f, 0.5f) << "the sample's menu column";
        EXPECT_LE(rect.Bottom(), hints);
        if (i > 0) {
            EXPECT_NEAR(rect.y, menu.GetSlot(i - 1)->GetScreenRect().Bottom(), 0.5f);
        }
    }
    // Centred in the height above the hints.
    EXPECT_NEAR(menu.GetSlot(0)->GetScreenRect().y, hints - menu.GetSlot(2)->GetScreenRect().Bottom(), 0.5f);
}

TEST_F(ProfileMenuTest, OnlyTheFocusedSlotIsChosenAndItSetsTheSaveToUse)
{
    PutCampaign(1, "Regular", 60.0);
    // PutCampaign left slot 1 current; without this line the menu would open on it and the first
    // tap would already choose.
    m_profiles.SelectProfile(0);
    SettingsHandler& settings = *SettingsHandler::Instance();
    ProfileMenu menu(&m_menu, m_profiles);
    int chosen = 0;
    menu.OnSelect = [&chosen] { ++chosen; };
    Step(menu);
    const fpVector2 second = Centre(menu.GetSlot(1)->GetScreenRect());

    TapAt(menu, second);
    EXPECT_EQ(chosen, 0) << "the first tap only moves the focus";
    EXPECT_EQ(m_profiles.GetCurrentIndex(), 0);
    EXPECT_EQ(settings.GetString("Game.SaveGame"), "");
    EXPECT_EQ(menu.GetScrollArea()->navigation->GetFocusedIndex(), 1);

    TapAt(menu, second);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(m_profiles.GetCurrentIndex(), 1);
    EXPECT_EQ(settings.GetInt("Session.CurrentProfile"), 1);
    EXPECT_EQ(settings.GetString("Game.SaveGame"), "savegame_001.dat");
    EXPECT_TRUE(settings.GetBool("Game.LoadSaveGame"));

    // A direct call is held to the same rule as a tap: slot 1 has the focus, so asking for slot 0
    // does nothing.
    menu.SelectProfile(0);
    EXPECT_EQ(chosen, 1) << "not focused";
    Focus(menu, 0);
    EXPECT_TRUE(Press(menu, "menu_accept"));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(settings.GetString("Game.SaveGame"), "savegame_000.dat");
    EXPECT_FALSE(settings.GetBool("Game.LoadSaveGame")) << "an empty slot starts a new campaign";
}

TEST_F(ProfileMenuTest, EraseAsksWithYesFrozenAndErasesOnlyAtTheNextUpdateAfterYes)
{
    // The header makes the slot show a campaign and the file gives the erase something to remove,
    // so the result can be seen both in the menu and in the folder.
    PutCampaign(1, "Regular", 60.0);
    PutFile(1, "save");
    ProfileMenu menu(&m_menu, m_profiles);
    Focus(menu, 1);

    menu.ConfirmErase();
    ASSERT_EQ(GetPopupStack().size(), 1u);
    auto question = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    ASSERT_NE(question, nullptr);
    // A popup's result is an index into this list, so 0 is no and 1 is yes, and the focus starts
    // on no.
    EXPECT_EQ(question->GetButtons(), (std::vector<std::string>{"no", "yes"}));
    EXPECT_EQ(question->GetFocusedButton(), 0) << "yes focused";
    EXPECT_FLOAT_EQ(question->GetConfirmDelay(), ProfileMenu::kEraseConfirmDelay);
    question->SetResult(0);
    question->Close();
    // The answered popup is taken off the stack, so that front() below is the second question and
    // not the first.
    ClearPopupStack();
    Step(menu);
    EXPECT_EQ(TextOf(*menu.GetSlot(1), "label_header"), "Profile 2") << "no changes nothing";
    EXPECT_TRUE(std::filesystem::exists(UserFile(1)));

    menu.ConfirmErase();
    question = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    question->SetResult(1);
    question->Close();
    // The answer only stores the slot's index; -1 further down means that no slot is marked.
    EXPECT_EQ(menu.GetSlotToErase(), 1);
    EXPECT_EQ(TextOf(*menu.GetSlot(1), "label_header"), "Profile 2") << "only marked";
    EXPECT_TRUE(std::filesystem::exists(UserFile(1)));
    Step(menu);
    EXPECT_EQ(menu.GetSlotToErase(), -1);
    EXPECT_FALSE(std::filesystem::exists(UserFile(1)));
    EXPECT_EQ(TextOf(*menu.GetSlot(1), "label_header"), "Empty profile");
    EXPECT_EQ(TextOf(*menu.GetSlot(1), "label_difficulty"), "");
    EXPECT_FALSE(menu.HasCampaign(1));
    Step(menu);
    EXPECT_TRUE(EraseEntryHidden(menu));
    EXPECT_EQ(menu.GetScrollArea()->navigation->GetFocusedIndex(), 1) << "the slot keeps the focus";
    EXPECT_TRUE(m_profiles.GetSlot(1).header.NewCampaignPending);
}

// Erasing a broken save keeps its file aside rather than deleting it.
TEST_F(ProfileMenuTest, ErasingABrokenSaveKeepsItsFileAside)
{
    PutBroken(0);
    PutFile(0, "damaged");
    ProfileMenu menu(&m_menu, m_profiles);
    Focus(menu, 0);
    menu.ConfirmErase();
    const auto question = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    question->SetResult(1);
    question->Close();
    Step(menu);
    EXPECT_FALSE(std::filesystem::exists(UserFile(0)));
    EXPECT_TRUE(std::filesystem::exists(m_user.Path() / "user" / ProfileList::BrokenFileName(0, 1)));
    // To the menu the slot is as empty as after erasing a readable campaign; only what happens to
    // the file differs.
    EXPECT_EQ(TextOf(*menu.GetSlot(0), "label_header"), "Empty profile");
}

TEST_F(ProfileMenuTest, CancelPlaysItsCueAndBacksOutButNothingReactsWhileClosing)
{
    ProfileMenu menu(&m_menu, m_profiles);
    int backs = 0;
    menu.OnBack = [&backs] { ++backs; };
    EXPECT_TRUE(Press(menu, "menu_cancel"));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(m_cues.cues, std::vector<std::string>{"menu_cancel"});

    menu.Close();
    int chosen = 0;
    menu.OnSelect = [&chosen] { ++chosen; };
    // A closing menu still consumes both presses but calls neither callback, so the counters stay
    // at 1 and 0.
    EXPECT_TRUE(Press(menu, "menu_cancel"));
    EXPECT_TRUE(Press(menu, "menu_accept"));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(chosen, 0);
}

} // namespace
} // namespace vek
