/*
 * Drives the hud's interface object through its own calls and reads the outcome back from the
 * screens, modal slots and world or campaign state behind it. Hint, tactics, status and talk calls
 * travel down to their panels, while callbacks installed at the top are fired from the panels to
 * prove the way back. Menus are opened into slots, answered by simulated presses and left to
 * close. Building hints, laying out objectives and playing a closing animation all take updates,
 * so the order of calls and frames is part of what each test states.
 */
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/WidgetEffects.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/StatusUI.h"
#include "game/hud/TalkUI.h"
#include "game/hud/tactics/CrewUI.h"
#include "game/hud/tactics/TacticsUI.h"
#include "game/hud/tactics/TurnUI.h"
#include "game/menus/inventory/InventoryMenu.h"
#include "game/menus/inventory/LoadoutMenu.h"
#include "game/menus/items/BuyMenu.h"
#include "game/menus/items/LootMenu.h"
#include "game/menus/mission/ExperienceMenu.h"
#include "game/menus/mission/MissionObjectivesMenu.h"
#include "game/menus/mission/MissionObjectivesScreen.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/menus/mission/ObjectivesList.h"
#include "game/menus/profiles/DifficultyMenu.h"

#include "HudFixture.h"

#include <functional>

namespace vek {
namespace {

using S = ModalSlot;

class UserInterfacePush : public test::HudFixture
{
protected:
    // The info screens of the menus opened here load their pictures in the background.
    void SetUp() override
    {
        HudFixture::SetUp();
        // The queues start once the base fixture is up, and TearDown goes the other way round:
        // they stop while the fixture's objects still exist, so no background load outlives what
        // it was started for.
        CreateWorkQueues();
    }
    void TearDown() override
    {
        System::StopWorkQueues();
        HudFixture::TearDown();
    }
    // Sends one input in which only this action is marked pressed. No frame passes here, so a
    // caller that expects an animation or a closed menu has to run frames afterwards.
    void Press(const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        ui->HandleInput(input);
    }
};

// The hint lists the simulators send reach the hint panel whole, each hint's own position included.
TEST_F(UserInterfacePush, HintOperationsHandTheHintPanelTheirListModeStyleAndDuration)
{
    // The two hints differ in every field, and only the second has a position of its own, so a
    // swapped order or a dropped field shows up in the comparison.
    const ButtonHint a{"Skip", "skip", 0, {}, 1.0f};
    const ButtonHint b{"Aim", "fire", 3, {900.0f, 420.0f}, 0.9f};
    struct Case
    {
        const char* name;
        std::function<void(UserInterface&)> call;
        std::vector<ButtonHint> hints;
        int32_t mode;
        int32_t style;
        float duration;
        fpVector2 anchor;
    };
    // The 3 is expected although the hint text calls never pass it: the interface fills it in when
    // it builds a hint from an action and a text.
    const ButtonHint panelHint{"Open", "activate", 3, {}, 1.0f};
    const std::vector<Case> cases = {
        {"hint text",
         [](UserInterface& u) { u.ShowHintText("activate", "Open", false, 0.0f); },
         {panelHint},
         0,
         1,
         0.0f,
         {}},
        {"hint text for a while",
         [](UserInterface& u) { u.ShowHintText("activate", "Open", false, 2.0f); },
         {panelHint},
         0,
         1,
         2.0f,
         {}},
        {"hint text with a style",
         [](UserInterface& u) { u.ShowHintTextWithStyle("activate", "Open", 0, false, 0.0f); },
         {panelHint},
         0,
         0,
         0.0f,
         {}},
        {"hint text with buttons",
         [](UserInterface& u) {
             // Several actions become one hint, not several: "skip" and "cancel" are joined with a
             // slash into "skip/cancel".
             u.ShowHintTextWithButtons({"skip", "cancel"}, "Open", 0, 0, 3.0f);
         },
         {{"Open", "skip/cancel", 3, {}, 1.0f}},
         0,
         0,
         3.0f,
         {}},
        {"hint panel",
         [](UserInterface& u) {
             // Style comes before mode in this call, so 2, 3 is expected as mode 3 and style 2.
             // The point goes into the hint's own position, and the panel's anchor stays at zero.
             u.ShowHintPanel("activate", "Open", {40.0f, 50.0f}, false, 2, 3, 0.0f);
         },
         {{"Open", "activate", 3, {40.0f, 50.0f}, 1.0f}},
         3,
         2,
         0.0f,
         {}},
        {"button hints",
         [a, b](UserInterface& u) {
             // Here the mode comes first and the style second, the reverse of the hint panel call:
             // 1, 0 means mode 1 and style 0.
             u.ShowButtonHints({a, b}, 1, 0);
         },
         {a, b},
         1,
         0,
         0.0f,
         {}},
        {"button hints at a point",
         [a](UserInterface& u) {
             // The point becomes the panel's anchor and leaves the hint's own position untouched.
             // The only number passed is the style, 2; mode 4 comes with the call itself.
             u.ShowButtonHintsAt({a}, {640.0f, 360.0f}, 2);
         },
         {a},
         4,
         2,
         0.0f,
         {640.0f, 360.0f}},
        {"control hints keep the style",
         [b](UserInterface& u) { u.ShowControlHints({b}); },
         {b},
         2,
         1,
         0.0f,
         {}},
        {"action hints",
         [a, b](UserInterface& u) {
             // The hints go in as b, a to show that the panel keeps the caller's order. The 0 is
             // the style, and mode 3 is implied by the call.
             u.ShowActionHints({b, a}, 0);
         },
         {b, a},
         3,
         0,
         0.0f,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh interface. The control hints case passes no style and expects 1;
        // without the rebuild it would find the 2 left by the case before it. The panel is fetched
        // afterwards for the same reason.
        Rebuild();
        c.call(*ui);
        ButtonsUI& buttons = *ui->GetButtonsUI();
        EXPECT_EQ(buttons.GetHints(), c.hints);
        EXPECT_EQ(buttons.GetStyle(), c.style);
        // A duration of zero still keeps the hints for a short while: 0.0 is expected as 0.1,
        // whereas 2.0 and 3.0 pass through unchanged.
        EXPECT_FLOAT_EQ(buttons.GetKeepAlive(), c.duration > 0.0f ? c.duration : 0.1f);
        EXPECT_EQ(buttons.GetAnchor(), c.anchor);
        buttons.Update(UpdateInfo{test::kHudFrame, 0.0, false});
        EXPECT_EQ(buttons.GetMode(), c.mode) << "taken when the hints are built";
    }
    ui->ShowHintTextWithButtons({"activate"}, "Open the door", 1, 1, 0.0f);
    EXPECT_EQ(world->HintText, "Open the door") << "a flag remembers it";
}

TEST_F(UserInterfacePush, EnteringOrLeavingTheSpaceMapDropsTheShownHints)
{
    ButtonsUI& buttons = *ui->GetButtonsUI();
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "entering" : "leaving");
        ButtonHint hint;
        hint.action = "skip";
        buttons.SetHintsWithStyle({hint}, 0, 0);
        // Indicators are built in the update, not when the hints are set. The size check after it
        // makes sure there is something to drop, otherwise the final check would pass on an empty
        // panel.
        buttons.Update(UpdateInfo{test::kHudFrame, 0.0, false});
        ASSERT_EQ(buttons.GetIndicators().size(), 1u);
        if (enter)
            session->EnterSpaceMap();
        else
            session->LeaveSpaceMap();
        // No update runs between the session's call and this check, so the indicators must be gone
        // as soon as the session has switched.
        EXPECT_TRUE(buttons.GetIndicators().empty());
    }
}

TEST_F(UserInterfacePush, TheTacticsStatusAndTalkOperationsReachTheirScreens)
{
    ui->SetTurnText("pirates");
    ui->FlashCrewName();
    ui->FlashActionDescription();
    ui->RefreshActions(true);
    ui->SetActionBarEntryToggled(true);
    const TacticsUI& tactics = *ui->GetTacticsUI();
    ASSERT_NE(tactics.GetTurnUI(), nullptr);
    EXPECT_EQ(tactics.GetTurnUI()->GetShownFaction(), "pirates");
    // The timer still holds its full value because no update has run since the crew name was
    // flashed.
    EXPECT_EQ(tactics.GetNameTimer(), TacticsUI::kNameSeconds);

    std::vector<std::string> calls;
    ui->SetOnActionChosen([&calls](uint32_t id, const ActionPtr&, const std::string& text) {
        calls.push_back("chosen " + std::to_string(id) + " " + text);
    });
    // The names differ between the two ends: the selection-changed handler arrives at the actions
    // screen as its cancel callback, and the hover handler below as its confirm callback. The
    // texts logged here follow the screen's names.
    ui->SetOnActionSelectionChanged(
        [&calls](uint32_t id) { calls.push_back("cancel " + std::to_string(id)); });
    ui->SetOnActionHover(
        [&calls](uint32_t id, const ActionPtr&) { calls.push_back("confirm " + std::to_string(id)); });
    ui->SetOnCrewSelected([&calls](uint32_t id) {
        calls.push_back("crew " + std::to_string(id));
        return false;
    });
    ASSERT_NE(tactics.GetActionsUI(), nullptr);
    ASSERT_NE(tactics.GetCrewUI(), nullptr);
    // The screens' callbacks are called directly, without input, so this checks the wiring alone.
    // All four write to the same list, which also fixes their order.
    tactics.GetActionsUI()->selectCallback(4, nullptr, "Walk");
    tactics.GetActionsUI()->cancelCallback(4);
    tactics.GetActionsUI()->confirmCallback(4, nullptr);
    tactics.GetCrewUI()->crewSelected(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"chosen 4 Walk", "cancel 4", "confirm 4", "crew 5"}));

    // The status screen hands the objective operations on to its list.
    const StatusUI& status = *ui->GetStatusUI();
    ASSERT_NE(status.GetObjectives(), nullptr);
    const ObjectivesList& objectives = *status.GetObjectives();
    EXPECT_TRUE(ui->SetObjectiveEntry(7, "doors", "objective_doors", "icon_door", 0, 3)) << "a new entry";
    // The same id and key find the existing entry, so the call returns false and the list still
    // has one entry when it is counted below.
    EXPECT_FALSE(ui->SetObjectiveEntry(7, "doors", "objective_doors", "icon_door", 1, 3)) << "updated";
    ui->CompleteObjectiveEntry("doors");
    ASSERT_EQ(objectives.GetEntries().size(), 1u);
    EXPECT_EQ(objectives.GetEntries()[0].id, 7);
    EXPECT_EQ(objectives.GetEntries()[0].target, 3);
    EXPECT_TRUE(objectives.GetEntries()[0].completing);
    // Asking for a new layout only marks it as due. The count is taken first to show that it stays
    // the same after the request and grows with the status screen's next update.
    const int32_t layouts = objectives.GetLayoutCount();
    ui->RelayoutObjectives();
    EXPECT_EQ(objectives.GetLayoutCount(), layouts) << "at the next update";
    ui->GetStatusUI()->Update(UpdateInfo{test::kHudFrame, 0.0, false});
    EXPECT_GT(objectives.GetLayoutCount(), layouts);
    ui->PlayObjectiveEffect("objective_complete", "doors");
    EXPECT_EQ(status.GetEffects()->GetCount(), 1u);
    ui->ClearObjectiveEntries();
    ASSERT_EQ(objectives.GetEntries().size(), 1u) << "fading";
    EXPECT_TRUE(objectives.GetEntries()[0].completing);
    ui->KeepStatusVisible();
    ui->GetStatusUI()->Update(UpdateInfo{test::kHudFrame, 0.0, false});
    EXPECT_GT(status.GetFade(), 0.0f) << "kept visible for the frame";

    TalkUI& talk = *ui->GetTalkUI();
    ui->SetOnTalkAdvance([](int32_t step) { return step > 0; });
    ui->SetOnTalkSkip([&calls] { calls.push_back("skip"); });
    // A value other than zero, so that the reset is visible. Both handlers above were set before
    // the reset and are called after it, so resetting the talk must leave them in place.
    talk.skipTimer = 2.0f;
    ui->ResetTalk();
    EXPECT_EQ(talk.skipTimer, 0.0f) << "reset";
    EXPECT_TRUE(talk.onAdvance(1));
    talk.onSkip();
    EXPECT_EQ(calls.back(), "skip");
    talk.typing = true;
    EXPECT_TRUE(ui->IsTalkTyping());
}

TEST_F(UserInterfacePush, TheHudsScreensFindTheBattleThroughTheirComponentsAndOtherMenusDoNot)
{
    GameUIComponents* components = GameUIComponents::From(ui->GetTacticsUI()->GetContext());
    ASSERT_NE(components, nullptr);
    // Addresses are compared, not values: the components must refer to the very world, simulator
    // and interface the fixture owns.
    EXPECT_EQ(&components->world, world.get());
    EXPECT_EQ(&components->simulator, simulator.get());
    EXPECT_EQ(&components->userInterface, ui.get());
    EXPECT_EQ(components->clickSound, "menu_ok");
    EXPECT_EQ(components->cancelSound, "menu_cancel");
    // A context without game components gives null, so code shared with such menus has to check
    // the result before using it.
    EXPECT_EQ(GameUIComponents::From(&m_menuContext), nullptr) << "a front-end menu's";
}

TEST_F(UserInterfacePush, BeforeItsScreensExistTheHudAnswersFalseAndDoesNothing)
{
    // A second interface on the same components and world, but with no screens made. Queries have
    // to answer false and the other calls have to return without reaching for a screen.
    UserInterface bare(m_components, *world);
    EXPECT_FALSE(bare.SelectAction("walk"));
    EXPECT_FALSE(bare.AddActionIconEffect("walk", "button_select", true));
    EXPECT_FALSE(bare.IsMiniMapAvailable());
    EXPECT_FALSE(bare.IsMiniMapOpen());
    EXPECT_FALSE(bare.IsTalkTyping());
    EXPECT_FALSE(bare.IsBannerActive("banner_zone"));
    bare.SetTurnText("drifters");
    bare.RefreshActions(true);
    bare.ShowBanner("banner_zone", "Zone", "");
    // The third argument is true here, unlike in the hint table above, and the text lands in the
    // world even though there is no panel to show it.
    bare.ShowHintText("activate", "Open", true, 0.0f);
    EXPECT_EQ(world->HintText, "Open") << "the frame's hint text needs no screen";
    EXPECT_FALSE(bare.IsModalOpen());
}

// Each opener fills its slot with its menu; what the menu answers reaches the caller's callbacks.
TEST_F(UserInterfacePush, OpenersFillTheirSlotsAndWireTheCallersCallbacks)
{
    std::vector<std::string> calls;
    const auto note = [&calls](const char* what) { return [&calls, what] { calls.push_back(what); }; };
    // The extra frame lets the menu act on the press before the test looks at it or waits for its
    // outro.
    const auto answer = [this](const char* action) {
        Press(action);
        Frames(1);
    };
    ui->OpenLootMenu(nullptr, note("loot closed"));
    Frames(1); // its bar makes its buttons in its first update
    answer("menu_accept");
    Frames(30); // the loot menu's outro
    ui->OpenInventory(note("inventory closed"));
    const auto inventory = ui->GetSlots().GetAs<InventoryMenu>(S::Inventory);
    EXPECT_EQ(inventory->mode, InventoryMenu::kAllItems);
    EXPECT_EQ(inventory->openingContext, InventoryMenu::kOpenedByLootFlow);
    EXPECT_EQ(inventory->listing.flags,
              InventoryListing::kSell | InventoryListing::kCapacityCheck | InventoryListing::kSort);
    answer("menu_cancel");
    Frames(30); // the inventory's outro
    // Two callbacks go in and cancelling must run only the second, so "loadout confirmed" has to
    // be absent from the final list.
    ui->OpenLoadoutMenu(4, note("loadout confirmed"), note("loadout cancelled"));
    EXPECT_EQ(ui->GetSlots().GetAs<LoadoutMenu>(S::Loadout)->rowCount, 4);
    answer("menu_cancel");
    Frames(30); // the loadout's outro
    // Accepting answers with 1, which the callback logs as "buy 1".
    ui->OpenBuyMenu(const_string_ref("rifle"), "popup_confirm_buy_generic_title", "Buy a rifle",
                    "100 credits", "",
                    [&calls](int32_t result) { calls.push_back("buy " + std::to_string(result)); });
    EXPECT_EQ(ui->GetSlots().GetAs<BuyMenu>(S::Buy)->FindChild<Label>("label_header")->GetDisplayText(),
              "Buy a rifle");
    answer("menu_accept");
    Frames(30); // the buy menu's outro
    ui->OpenExperienceMenu(10, 20, 5, note("experience closed"));
    EXPECT_EQ(ui->GetSlots().GetAs<ExperienceMenu>(S::Experience)->lootExperience, 20);
    answer("menu_accept"); // hurries the lines
    Frames(70);            // its intro, the lines, the pause before the bars and "continue"
    EXPECT_EQ(ui->GetSlots().GetAs<ExperienceMenu>(S::Experience)->GetStep(), ExperienceMenu::kWaiting);
    answer("menu_cancel");
    Frames(30); // the experience menu's outro
    MissionSummaryValues summary;
    summary.casualties = 2;
    ui->OpenMissionSummary(summary, note("summary closed"));
    EXPECT_EQ(ui->GetSlots().GetAs<MissionSummaryMenu>(S::Summary)->values.casualties, 2);
    answer("menu_accept"); // skips the counting
    Frames(8);
    EXPECT_EQ(ui->GetSlots().GetAs<MissionSummaryMenu>(S::Summary)->GetStep(), MissionSummaryMenu::kWaiting);
    answer("menu_cancel");
    Frames(30); // the summary's outro
    // One entry for each opener, in the order the menus were closed. A callback run twice, or by
    // the wrong menu, would break the comparison.
    EXPECT_EQ(calls, (std::vector<std::string>{"loot closed", "inventory closed", "loadout cancelled",
                                               "buy 1", "experience closed", "summary closed"}));
    for (size_t i = 0; i < kModalSlotCount; ++i)
        EXPECT_FALSE(ui->GetSlots().IsFilled(ModalSlot(i))) << GetTraits(ModalSlot(i)).name;
}

// A replaced menu is finished, so that its caller does not wait for an answer that never comes.
TEST_F(UserInterfacePush, ALootMenuOpenedOverAnotherFinishesTheFirst)
{
    int first = 0;
    int second = 0;
    ui->OpenLootMenu(nullptr, [&first] { ++first; });
    // Holding the first menu keeps it alive after it is replaced. Otherwise the second could be
    // allocated at the same address and the comparison below would mean nothing.
    const std::shared_ptr<Menu> old = ui->GetSlots().Get(S::Loot);
    ui->OpenLootMenu(nullptr, [&second] { ++second; });
    EXPECT_NE(ui->GetSlots().Get(S::Loot), old);
    // No frame has run, so the first caller is answered during the second open call itself,
    // exactly once, and the new menu's callback stays untouched.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(m_log.Contains("the open loot menu is replaced"));
}

// Frames in which the difficulty menu plays its closing animation and leaves its slot.
constexpr int kOutroFrames = 30;

TEST_F(UserInterfacePush, TheDifficultyChoiceStoresAKnownNameAndKeepsTheLowestIndex)
{
    const DefinitionTable<DifficultyDefinition>& difficulties = DifficultyDefinition::GetTable();
    // With fewer than two difficulties the lowest and highest names would be the same and the
    // cases below could not tell a change from none.
    ASSERT_GE(difficulties.GetCount(), 2u);
    const std::string low = difficulties.GetAt(0)->GetName().str();
    const std::string high = difficulties.GetAt(difficulties.GetCount() - 1)->GetName().str();
    persistent->Difficulty = high;
    persistent->LowestDifficultyIndex = uint32_t(difficulties.GetCount() - 1);
    struct Case
    {
        const char* name;
        std::string chosen;
        std::string difficulty;
        uint32_t lowest;
        bool called;
    };
    // The cases run in order on the same campaign state and build on each other. With three
    // difficulties the lowest index would go 2, 2, 0, 0: the last case raises the difficulty
    // again, but the index keeps the 0 from the case before.
    const std::vector<Case> cases = {
        {"empty", "", high, uint32_t(difficulties.GetCount() - 1), false},
        {"unknown", "Impossible", high, uint32_t(difficulties.GetCount() - 1), false},
        {"lower", low, low, 0u, true},
        {"higher after lower", high, high, 0u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool called = false;
        ui->OpenDifficultyMenu(false, [&called] { called = true; });
        const auto menu = ui->GetSlots().GetAs<DifficultyMenu>(S::Difficulty);
        EXPECT_FALSE(menu->IsCancelAllowed());
        if (&c == &cases.front())
            EXPECT_EQ(menu->GetFocusedName(), persistent->Difficulty) << "focused on the campaign's";
        // Called directly rather than by a press, which allows names the table does not have, such
        // as the empty one and "Impossible". Those leave the campaign alone and skip the callback,
        // yet the menu still closes.
        menu->OnSelect(c.chosen);
        Frames(kOutroFrames);
        EXPECT_FALSE(ui->GetSlots().IsFilled(S::Difficulty)) << "closed in any case";
        EXPECT_EQ(persistent->Difficulty, c.difficulty);
        EXPECT_EQ(persistent->LowestDifficultyIndex, c.lowest);
        EXPECT_EQ(called, c.called);
    }
}

TEST_F(UserInterfacePush, TheObjectivesDifficultyButtonOpensTheChoiceAndRelabelsTheObjectives)
{
    int accepted = 0;
    ui->OpenObjectivesMenu([&accepted] { ++accepted; }, nullptr);
    const auto objectives = ui->GetSlots().GetAs<MissionObjectivesMenu>(S::Objectives);
    objectives->onDifficulty();
    const auto difficulty = ui->GetSlots().GetAs<DifficultyMenu>(S::Difficulty);
    ASSERT_NE(difficulty, nullptr);
    // Opened from the objectives the choice can be backed out of, unlike the one opened with false
    // in the test above.
    EXPECT_TRUE(difficulty->IsCancelAllowed());
    Press("menu_cancel");
    Frames(kOutroFrames);
    EXPECT_FALSE(ui->GetSlots().IsFilled(S::Difficulty)) << "back";
    Label* label = objectives->GetObjectives().FindChild<Label>("label_difficulty");
    ASSERT_NE(label, nullptr);
    // A marker no difficulty would produce: had the cancelled choice refreshed the label, this
    // text would be overwritten.
    label->SetArgument(0, "stale");
    Frames(1);
    EXPECT_EQ(label->GetDisplayText(), "Difficulty: stale") << "a cancelled choice leaves the label";

    objectives->onDifficulty();
    Frames(1);
    Press("menu_accept");
    Frames(kOutroFrames);
    EXPECT_EQ(persistent->Difficulty, "Regular");
    EXPECT_EQ(label->GetDisplayText(), "Difficulty: Regular") << "relabelled after the choice";
    // With the difficulty menu gone, this press reaches the objectives. The count of 1 also proves
    // that the earlier accept went to the difficulty menu alone; had it passed through, the count
    // would be 2.
    Press("menu_accept");
    EXPECT_EQ(accepted, 1);
}

} // namespace
} // namespace vek
