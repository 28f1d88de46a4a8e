/*
 * Exercises the pause menu as the HUD opens it: its four buttons, the confirmation popups behind
 * leaving and exiting, its side panel, its focus movement and its closing. A test sets the world's
 * encounter and state, opens the menu through the UI, then calls a button's handler or feeds it
 * input. Leaving and exiting first raise a popup, and only a yes goes on, to the world's
 * MissionExitConfirmed or to the global QuitGameEvent, both of which the fixture counts. Since one
 * menu fills the pause slot at a time, tests that open several finish each one and run a frame
 * before the next.
 */
#include "game/menus/mission/PauseMenu.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/StatusUI.h"
#include "game/menus/mission/MissionHeader.h"
#include "game/menus/mission/MissionObjectiveItem.h"
#include "game/menus/mission/MissionObjectivesScreen.h"
#include "game/menus/mission/PauseMenuSub.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/script/Sequence.h"
#include "game/session/campaign/ObjectiveState.h"
#include "game/session/game/GameEvents.h"

#include "../../hud/HudFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {
namespace {

using S = ModalSlot;

// Sets the three fields that the leave button depends on: the flags pick its text, and the type
// can freeze it.
std::shared_ptr<EncounterDefinition> MakeEncounter(EncounterKind type, bool skipsTutorial, bool canRestart)
{
    auto encounter = std::make_shared<EncounterDefinition>();
    encounter->missionType = type;
    encounter->skipsTutorial = skipsTutorial;
    encounter->canRestart = canRestart;
    return encounter;
}

// Counts the two outward signals of the menu, so a test can tell a confirmed answer from a
// declined one without a real mission ending or the game quitting.
class PauseMenuTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        m_quit = QuitGameEvent.Connect([this] { ++m_quits; });
        m_exit = world->MissionExitConfirmed.Connect([this] { ++m_exits; });
    }

    // Takes the menu from the slot that the HUD filled. The returned pointer shares ownership, so
    // a test can still inspect a menu after it has left the slot.
    std::shared_ptr<PauseMenu> Open()
    {
        ui->OpenPauseMenu();
        return ui->GetSlots().GetAs<PauseMenu>(S::Pause);
    }
    // Under way in a plain boarding.
    void Board(std::shared_ptr<EncounterDefinition> encounter = MakeEncounter(EncounterKind::Zarpo, false,
                                                                              false))
    {
        world->CurrentEncounter = std::move(encounter);
        // State 3 is the one in which the leave button can be used; the table below has it frozen
        // in 0, 1 and 2.
        world->EncounterState = 3;
    }
    // Needs an open popup: front() on an empty stack is undefined, and the cast is unchecked.
    static BasicPopup& Popup() { return static_cast<BasicPopup&>(*GetPopupStack().front()); }
    // Result 1 is yes and 0 is no. This is not the button index, as the yes button is index 0. No
    // frame runs in here, so callers see the effect of the answer at once.
    static void Answer(int result)
    {
        BasicPopup& popup = Popup();
        popup.SetResult(result);
        popup.Close();
    }
    // Hands the input straight to the given menu, bypassing the HUD, and returns whether the menu
    // took it.
    static bool Press(Menu& menu, const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        return menu.HandleInput(input);
    }
    // Counts over every cue recorded in the test, so a second closing brings it to 2.
    int CancelCues() const { return int(std::count(cues.cues.begin(), cues.cues.end(), "menu_cancel")); }

    ConnectionHandle m_quit;
    ConnectionHandle m_exit;
    int m_quits = 0;
    int m_exits = 0;
};

// Skipping a tutorial wins over restarting, and restarting over aborting, so an encounter with
// both flags reads "menu_skip_tutorial". The button is usable only with an encounter in state 3
// that is not a bar visit and has no unfinished "evac" or "victory" sequence. An encounter of kind
// None is not frozen.
TEST_F(PauseMenuTest, TheLeaveButtonsTextAndWhenItIsFrozen)
{
    struct Case
    {
        const char* name;
        int32_t state;
        EncounterKind type;
        bool skips;
        bool restarts;
        std::vector<std::pair<const char*, bool>> sequences; // type, done
        const char* text;
        bool frozen;
    };
    const Case cases[] = {
        {"under way", 3, EncounterKind::Zarpo, false, false, {}, "menu_abort", false},
        {"tutorial", 3, EncounterKind::Zarpo, true, true, {}, "menu_skip_tutorial", false},
        {"restartable", 3, EncounterKind::Zarpo, false, true, {}, "menu_restart", false},
        {"bar visit", 3, EncounterKind::Bar, true, false, {}, "menu_skip_tutorial", true},
        {"bar visit, restartable", 3, EncounterKind::Bar, false, true, {}, "menu_restart", true},
        {"no mission type", 3, EncounterKind::None, false, false, {}, "menu_abort", false},
        {"boarding", 2, EncounterKind::Zarpo, false, false, {}, "menu_abort", true},
        {"entering", 1, EncounterKind::Zarpo, false, false, {}, "menu_abort", true},
        {"none yet", 0, EncounterKind::Zarpo, false, false, {}, "menu_abort", true},
        {"evacuating", 3, EncounterKind::Zarpo, false, false, {{"evac", false}}, "menu_abort", true},
        {"evacuated", 3, EncounterKind::Zarpo, false, false, {{"evac", true}}, "menu_abort", false},
        {"winning",
         3,
         EncounterKind::Zarpo,
         false,
         false,
         {{"wait", false}, {"victory", false}},
         "menu_abort",
         true},
        {"won", 3, EncounterKind::Zarpo, false, false, {{"victory", true}}, "menu_abort", false},
        {"talking", 3, EncounterKind::Zarpo, false, false, {{"conversation", false}}, "menu_abort", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->CurrentEncounter = MakeEncounter(c.type, c.skips, c.restarts);
        world->EncounterState = c.state;
        world->Sequences.clear();
        // A finished sequence stays in the world's list, so its mere presence must not freeze the
        // button. In "winning" the unfinished victory stands behind another sequence and must
        // still be found.
        for (const auto& [type, done] : c.sequences) {
            auto sequence = std::make_shared<Sequence>(type);
            sequence->Done = done;
            world->Sequences.push_back(sequence);
        }
        const auto pause = Open();
        ASSERT_NE(pause, nullptr);
        ASSERT_EQ(pause->buttons.size(), 4u);
        EXPECT_EQ(pause->buttons[0]->GetTextId(), "menu_loadout");
        EXPECT_EQ(pause->buttons[1]->GetTextId(), "menu_options");
        EXPECT_EQ(pause->buttons[2]->GetTextId(), c.text);
        EXPECT_EQ(pause->buttons[3]->GetTextId(), "menu_exit");
        EXPECT_EQ(pause->GetLeaveButton()->frozen, c.frozen);
        // Empties the pause slot, so that the next case opens a new menu built from its own
        // encounter.
        pause->Finish();
        Frames(1);
        ASSERT_FALSE(ui->GetSlots().IsFilled(S::Pause));
    }
    world->CurrentEncounter.reset();
    const auto pause = Open();
    EXPECT_EQ(pause->buttons[2]->GetTextId(), "menu_abort");
    EXPECT_TRUE(pause->GetLeaveButton()->frozen) << "no encounter";
}

TEST_F(PauseMenuTest, EachConfirmationNamesWhatIsLeft)
{
    struct Case
    {
        bool skips;
        bool restarts;
        const char* title;
        const char* text;
    };
    session->GetPersistent().Money = 200;
    // Taken from the session instead of written out, so the test holds whatever share of the 200
    // is kept.
    const std::string kept = std::to_string(session->GetMoneyKeptOnMissionFail());
    const Case cases[] = {
        {true, true, "popup_skip_tutorial_title", "popup_skip_tutorial_text"},
        {false, true, "popup_confirm_restart_mission_title", "popup_confirm_restart_mission_text"},
    };
    for (const Case& c : cases) {
        Board(MakeEncounter(EncounterKind::Zarpo, c.skips, c.restarts));
        Rebuild();
        const auto pause = Open();
        pause->OnAbort();
        ASSERT_TRUE(HasPopup());
        EXPECT_EQ(Popup().GetTitle(), LocalizationHandler::LineOrKey(c.title));
        EXPECT_EQ(Popup().GetText(), LocalizationHandler::LineOrKey(c.text));
        EXPECT_EQ(Popup().GetFocusedButton(), 0) << "yes";
        EXPECT_LE(Popup().GetConfirmDelay(), 0.0f) << "no countdown";
        ClearPopups();
    }
    // With neither flag set this is a plain abort, whose text also names the credits kept.
    Board();
    Rebuild();
    Open()->OnAbort();
    EXPECT_EQ(Popup().GetTitle(), "Abort the mission?");
    EXPECT_EQ(Popup().GetText(), "The crew pulls back and keeps " + kept + " credits.");
}

// A no leaves the menu open and usable, so the same menu can ask again. A yes emits the exit once,
// closes the menu with one cancel cue and starts a two-second colour fade.
TEST_F(PauseMenuTest, AYesToLeavingReachesTheEncounterFlowOnceAndCloses)
{
    // The encounter flow's answer to the exit.
    EncounterSimulator encounters(*simulator, *world);
    Board();
    const auto pause = Open();
    pause->OnAbort();
    Answer(0);
    EXPECT_EQ(m_exits, 0) << "no";
    EXPECT_FALSE(pause->IsClosing());
    pause->OnAbort();
    Answer(1);
    EXPECT_EQ(m_exits, 1);
    EXPECT_TRUE(pause->IsClosing());
    EXPECT_EQ(CancelCues(), 1);
    EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeLeave);
    EXPECT_FLOAT_EQ(session->colourFadeRemaining, 2.0f);
    EXPECT_FLOAT_EQ(session->colourFadeDuration, 2.0f);

    // Moved off 2.0 so that a fade started afresh by the second exit would show.
    session->colourFadeRemaining = 1.5f;
    world->MissionExitConfirmed.Emit();
    EXPECT_FLOAT_EQ(session->colourFadeRemaining, 1.5f) << "a second exit changes nothing";
    EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeLeave);

    // With the running fade cleared, only the missing encounter can keep the next exit from
    // starting one.
    session->colourFadeState = GameSession::kColourFadeNone;
    world->CurrentEncounter.reset();
    world->MissionExitConfirmed.Emit();
    EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeNone) << "no encounter to leave";
}

// The popup shows the play time minus its value at the last save, in whole minutes and seconds:
// 3725 s is 62 minutes and 5 seconds. A save time ahead of the play time gives zero, as do NaN and
// infinity, and a huge finite time stops at the largest 32-bit number of minutes.
TEST_F(PauseMenuTest, TheExitConfirmationCountsThePlaySinceTheLastSave)
{
    struct Case
    {
        double played;
        double atSave;
        const char* minutes;
        const char* seconds;
    };
    const Case cases[] = {
        {3725.0, 0.0, "62", "5"},
        {5000.0, 5000.0, "0", "0"},
        {4000.0, 4059.5, "0", "0"},
        {std::numeric_limits<double>::quiet_NaN(), 0.0, "0", "0"},
        {std::numeric_limits<double>::infinity(), 0.0, "0", "0"},
        {1e300, 0.0, "2147483647", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        session->GetPersistent().TotalPlayTime = c.played;
        session->playTimeAtLastSave = c.atSave;
        const auto pause = Open();
        pause->OnExit();
        EXPECT_EQ(Popup().GetTitle(), LocalizationHandler::LineOrKey("popup_confirm_exit_to_menu_title"));
        EXPECT_EQ(Popup().GetText(), std::string("The last ") + c.minutes + " minutes and " + c.seconds +
                                         " seconds since the last save are lost.");
        ClearPopups();
        pause->Finish();
        Frames(1);
    }
}

// Unlike leaving a mission, a yes here only raises the quit event and does not close the menu.
TEST_F(PauseMenuTest, AYesToExitQuitsTheGameAndLeavesTheMenuOpen)
{
    const auto pause = Open();
    pause->OnExit();
    Answer(0);
    EXPECT_EQ(m_quits, 0);
    pause->OnExit();
    Answer(1);
    EXPECT_EQ(m_quits, 1);
    EXPECT_FALSE(pause->IsClosing());
    EXPECT_FALSE(pause->closed);
}

TEST_F(PauseMenuTest, AnAnswerAfterTheMenuIsGoneReachesNothing)
{
    Board();
    MenuComponents* battle = ui->GetStatusUI()->GetContext();
    // Built directly and not through the slot, so the test is the sole owner and reset() destroys
    // the menu while its popup is still on the stack. The answer must then do nothing instead of
    // calling into the destroyed menu.
    auto pause = std::make_unique<PauseMenu>(battle, PauseMenu::kSubPanel);
    pause->OnAbort();
    pause.reset();
    Answer(1);
    EXPECT_EQ(m_exits, 0);

    pause = std::make_unique<PauseMenu>(battle, PauseMenu::kSubPanel);
    pause->OnExit();
    pause.reset();
    Answer(1);
    EXPECT_EQ(m_quits, 0);
}

TEST_F(PauseMenuTest, PauseOrCancelClosesWithOneCueAndTheButtonsReachTheOpener)
{
    const auto pause = Open();
    Frames(20);
    EXPECT_TRUE(Press(*pause, "menu_pause"));
    EXPECT_TRUE(pause->IsClosing());
    EXPECT_EQ(CancelCues(), 1);
    EXPECT_TRUE(Press(*pause, "menu_pause")) << "taken during the outro";
    EXPECT_TRUE(Press(*pause, "menu_cancel"));
    // Closing again during the outro must not play the cue a second time.
    pause->Close();
    EXPECT_EQ(CancelCues(), 1) << "one cue per closing";

    // The comma operator runs the 30 frames first, so the old menu's outro ends and its slot is
    // free before Open. The first pointer is still held, so the new menu cannot reuse its address
    // and the comparison is sound.
    const auto second = (Frames(30), Open());
    ASSERT_NE(second, pause);
    // Cancel is taken before the new menu has run a single frame.
    EXPECT_TRUE(Press(*second, "menu_cancel"));
    EXPECT_EQ(CancelCues(), 2);

    const auto third = (Frames(30), Open());
    Frames(20);
    EXPECT_TRUE(Press(*third, "menu_accept")) << "the first button has the focus";
    EXPECT_TRUE(ui->GetSlots().IsFilled(S::Items)) << "the loadout";
}

// A key's first frame, as the input handler flags it: pressed and a repeat at once.
TEST_F(PauseMenuTest, TheMenuKeysMoveTheFocusPastTheFrozenLeaveButton)
{
    const auto pause = Open();
    Frames(20);
    ASSERT_TRUE(pause->GetLeaveButton()->frozen) << "no encounter under way";
    const auto focused = [&pause] { return pause->navigation->GetFocused(); };
    // Goes through the HUD's input handling, unlike Press, so this also covers the way from the
    // HUD to the menu. The frame afterwards lets the menu update between steps.
    const auto step = [this](const char* action) {
        UserInput input;
        input.GetAction(action).flags = kActionDown | kActionPressed | kActionRepeat;
        ui->HandleInput(input);
        Frames(1);
    };
    ASSERT_EQ(focused(), pause->buttons.at(0));
    step("menu_down");
    EXPECT_EQ(focused(), pause->buttons.at(1)) << "options";
    step("menu_down");
    EXPECT_EQ(focused(), pause->buttons.at(3)) << "exit, past the frozen leave button";
    step("menu_up");
    // Going up skips the frozen button too, from index 3 straight to 1.
    EXPECT_EQ(focused(), pause->buttons.at(1));
    step("menu_up");
    step("menu_accept");
    EXPECT_TRUE(ui->GetSlots().IsFilled(S::Items)) << "the loadout, back at the top";
}

// One of the two panels exists and the other pointer is null. The training wreck brings up the
// objectives; the bar, and having no encounter, bring up the name panel.
TEST_F(PauseMenuTest, TheSidePanelIsTheObjectivesOnABoardingElseTheEncountersName)
{
    const auto encounter = EncounterDefinition::GetTable().Find("training_wreck");
    ASSERT_NE(encounter, nullptr);
    world->CurrentEncounter = encounter;
    world->EncounterState = 3;
    ObjectiveState deck;
    deck.Name = const_string_ref("clear_the_deck");
    deck.Progress = 1;
    deck.Target = 3;
    deck.State = ObjectiveState::kActive;
    world->MissionObjectives.push_back(deck);
    auto pause = Open();
    MissionObjectivesScreen* objectives = pause->GetObjectivesPanel();
    ASSERT_NE(objectives, nullptr);
    EXPECT_EQ(pause->GetSubPanel(), nullptr);
    ASSERT_EQ(objectives->GetRows().size(), 1u);
    // The row's text ends in the counter, built from the progress of 1 and the target of 3.
    EXPECT_EQ(objectives->GetRows()[0]->GetLabel()->GetDisplayText(), "Defeat three of the boarders. (1/3)");
    Label* title = objectives->GetHeader().FindChild<Label>("label_header");
    ASSERT_NE(title, nullptr);
    // The title follows the state while the menu stays open, one frame after each change, and
    // shows only in state 3. That state comes last, so the rest of the test is under way again.
    for (const auto& [state, shown] : {std::pair{2, false}, std::pair{1, false}, std::pair{3, true}}) {
        world->EncounterState = state;
        Frames(1);
        EXPECT_EQ(title->hidden, !shown) << "state " << state;
    }
    pause->Finish();
    Frames(1);

    world->CurrentEncounter = EncounterDefinition::GetTable().Find("rusty_bar");
    pause = Open();
    ASSERT_NE(pause->GetSubPanel(), nullptr);
    EXPECT_EQ(pause->GetObjectivesPanel(), nullptr);
    const Label* name = pause->GetSubPanel()->FindChild<Label>("label_mission_name");
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->hidden);
    EXPECT_EQ(name->GetTextId(), world->CurrentEncounter->localizedNameId.str());
    pause->Finish();
    Frames(1);

    world->CurrentEncounter.reset();
    pause = Open();
    // Without an encounter the label still exists but is hidden, so the panel needs no name to
    // show.
    EXPECT_TRUE(pause->GetSubPanel()->FindChild<Label>("label_mission_name")->hidden) << "no encounter";
}

// With no encounter set the side panel is the name panel. Thirty frames bring both intros to
// "idle", and the restart takes hold in both at once, before another frame runs.
TEST_F(PauseMenuTest, RestartIntroReplaysTheMenuAndItsPanel)
{
    const auto pause = Open();
    Frames(30);
    ASSERT_EQ(pause->GetAnimationName(), "idle");
    ASSERT_EQ(pause->GetSubPanel()->GetAnimationName(), "idle");
    pause->RestartIntro();
    EXPECT_EQ(pause->GetAnimationName(), "intro");
    EXPECT_EQ(pause->GetSubPanel()->GetAnimationName(), "intro");
}

} // namespace
} // namespace vek::test
