/*
 * Tests the battle HUD's tactics screen: its layout under different options, its scale, the crew
 * name's flash, pointer and key input, and the activate button. Options that shape the screen are
 * set first and Rebuild then makes the screens again, so references to the screen are taken after
 * it. Other tests change the world or the session, run frames through Update and read the widgets.
 * Input tests pass a UserInput straight to HandleInput and look at the result, the flags left in
 * the input and the minimap's state.
 */
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "game/actions/Action.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/minimap/MiniMapMenu.h"

#include "../../../support/MenuFlagOverride.h"
#include "TacticsFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace vek::test {
namespace {

class TacticsUITest : public TacticsFixture
{
};

struct Sizes
{
    float x, y, width, height;
};

// The tolerance of 0.01 allows for sizes with no exact float value, such as the phone's button
// side of 80 * 20 / 11. The trace names the widget, since several rectangles are checked per case.
void ExpectRect(const fpRect& rect, const Sizes& want, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(rect.x, want.x, 0.01f);
    EXPECT_NEAR(rect.y, want.y, 0.01f);
    EXPECT_NEAR(rect.width, want.width, 0.01f);
    EXPECT_NEAR(rect.height, want.height, 0.01f);
}

// The sample screen: the minimap button at 1100,40 (80 square), the money bar at 1190,40 (370 × 80), the
// action buttons at 600,980 (720 × 100).
TEST_F(TacticsUITest, TheOptionsShapeBothBarsTheMinimapButtonAndTheMoneyBar)
{
    struct Case
    {
        const char* name;
        bool smallButtons, phone, widthOverride, noBorders;
        std::vector<int> bottomKinds;
        int activateIndex;
        std::optional<Sizes> button; // none: hidden and forgotten
        float moneyX;
        Sizes actions;
        int fillMode;
    };
    // About 145.45. The button grows from its top left corner, so the phone's money bar starts at
    // 1100 + 145.45 + 1, about 1246.45, just past the button's right edge.
    const float phoneSide = 80.0f * 20.0f / 11.0f;
    // Without small buttons the kind 1 entry is gone and the activate entry moves from index 1 to
    // 0. The phone's action buttons keep their bottom edge: 980 + 100 and 990 + 90 are both 1080.
    // The width override keeps their centre: 600 + 360 and 710 + 250 are both 960.
    const Case cases[] = {
        {"defaults",
         true,
         false,
         false,
         false,
         {1, 2},
         1,
         Sizes{1100, 40, 80, 80},
         1190,
         {600, 980, 720, 100},
         0},
        {"no small buttons", false, false, false, false, {2}, 0, std::nullopt, 1190, {600, 980, 720, 100}, 0},
        {"phone",
         true,
         true,
         false,
         false,
         {1, 2},
         1,
         Sizes{1100, 40, phoneSide, phoneSide},
         1100 + phoneSide + 1,
         {600, 990, 720, 90},
         0},
        {"width override",
         true,
         false,
         true,
         false,
         {1, 2},
         1,
         Sizes{1100, 40, 80, 80},
         1190,
         {710, 980, 500, 100},
         0},
        {"no borders",
         true,
         false,
         false,
         true,
         {1, 2},
         1,
         Sizes{1100, 40, 80, 80},
         1190,
         {600, 980, 720, 100},
         IndicatorBar::kMinimal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The overrides are locals of the loop body, so each case makes its own before the screens
        // are built.
        const MenuFlagOverride small(&MenuDefinition::ShowSmallIndicatorButtons, c.smallButtons);
        const MenuFlagOverride width(&MenuDefinition::TacticsBarWidthOverride, c.widthOverride);
        const MenuFlagOverride borders(&MenuDefinition::RoamingIndicatorBarDisableBorders, c.noBorders);
        Screen::SetIsPhone(c.phone);
        // Has to follow the flags and the phone setting, and to come before Tactics(), which
        // returns the screen made here.
        Rebuild();
        TacticsUI& tactics = Tactics();
        ASSERT_NE(tactics.GetBottomBar(), nullptr);
        const std::vector<IndicatorBarEntry>& entries = tactics.GetBottomBar()->GetEntries();
        std::vector<int> kinds;
        for (const IndicatorBarEntry& entry : entries)
            kinds.push_back(entry.kind);
        EXPECT_EQ(kinds, c.bottomKinds);
        EXPECT_EQ(tactics.GetActivateIndex(), c.activateIndex);
        if (c.smallButtons)
            EXPECT_EQ(entries.front().action, "menu_pause");
        // The activate entry exists in every case but starts unseen; at() throws if the index lies
        // outside the bar.
        const IndicatorBarEntry& activate = entries.at(static_cast<size_t>(c.activateIndex));
        EXPECT_TRUE(activate.invisible && activate.observeOnly);
        EXPECT_EQ(activate.clickCue, std::optional<std::string>(std::string())) << "silent";
        EXPECT_EQ(tactics.GetBottomBar()->fillMode, c.fillMode);
        if (c.button) {
            ASSERT_NE(tactics.GetMiniMapButton(), nullptr);
            ExpectRect(tactics.GetMiniMapButton()->GetScreenRect(), *c.button, "minimap button");
            EXPECT_FALSE(tactics.GetMiniMapButton()->toggled);
        } else {
            EXPECT_EQ(tactics.GetMiniMapButton(), nullptr);
        }
        ASSERT_NE(tactics.GetStatusBar(), nullptr);
        // The money bar moves with the button but is not squeezed: on a phone it still spans 370
        // from its new left edge.
        EXPECT_NEAR(tactics.GetStatusBar()->GetScreenRect().x, c.moneyX, 0.01f);
        EXPECT_NEAR(tactics.GetStatusBar()->GetScreenRect().width, 370.0f, 0.01f) << "the width stays";
        ASSERT_NE(tactics.GetActionsBar(), nullptr);
        ExpectRect(tactics.GetActionsBar()->GetScreenRect(), c.actions, "action buttons");
        // A phone's bars reach 50 above and below their buttons for a touch, but the action buttons not.
        EXPECT_EQ(tactics.GetActionsBar()->touchMargin, fpVector2());
        EXPECT_EQ(tactics.GetBottomBar()->touchMargin, fpVector2(0.0f, c.phone ? 50.0f : 0.0f));
    }
}

// The limits are passed in, so the formula is checked without building a screen for each width.
// The last row shows the order of the limits: 1.0 is raised to the minimum of 2.0, then lowered to
// the maximum of 1.0; the other order would give 2.0.
TEST_F(TacticsUITest, TheScaleIsHalfTheRoomBesideTheButtonsOver600WithinItsLimits)
{
    struct Case
    {
        float screen, bar, minimum, maximum, scale;
    };
    const Case cases[] = {
        {1920, 720, 0.75f, 1.5f, 1.0f},  // (1920 - 720) / 2 / 600
        {1920, 0, 0.75f, 1.5f, 1.5f},    // 1.6 lowered to the maximum
        {1500, 720, 0.75f, 1.5f, 0.75f}, // 0.65 raised to the minimum
        {1620, 720, 0.75f, 1.5f, 0.75f}, // exactly the minimum
        {2520, 720, 0.75f, 1.5f, 1.5f},  // exactly the maximum
        {600, 720, 0.75f, 1.5f, 0.75f},  // a bar wider than the screen
        {1920, 720, 2.0f, 1.0f, 1.0f},   // limits the wrong way round: the maximum wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " wide, bar " << c.bar);
        EXPECT_FLOAT_EQ(TacticsUI::ComputeScale(c.screen, c.bar, c.minimum, c.maximum), c.scale);
    }
    EXPECT_FLOAT_EQ(Tactics().GetScale(), 1.0f) << "the sample screen and its limits";
}

TEST_F(TacticsUITest, TheNameShowsForTwoSecondsAfterAFlashFadingInTheLastOrAlwaysWithoutHideNameLabel)
{
    // The label shows a crew member's name, so one has to be in the battle and selected.
    Actor* ava = AddCrew("ava");
    Select(*ava);
    TacticsUI& tactics = Tactics();
    Label* name = tactics.GetCrewNameLabel();
    ASSERT_NE(name, nullptr);
    // Reads the colour from the layout node on every call, so it gives the value left by the
    // latest update.
    const auto alpha = [name] { return name->GetLayoutNode()->color.a; };
    TacticsFrames(1);
    EXPECT_TRUE(name->hidden) << "nothing before a flash";
    tactics.FlashCrewName();
    struct Step
    {
        float seconds;
        bool shown;
        float alpha;
    };
    // 0.5 s steps after the flash's 2 s: full for the first second, fading in the second.
    for (const Step& step : {Step{0.5f, true, 1.0f}, Step{0.5f, true, 1.0f}, Step{0.5f, true, 0.5f},
                             Step{0.25f, true, 0.25f}, Step{0.25f, false, 0.25f}}) {
        // The timer runs 1.5, 1.0, 0.5, 0.25, 0 and the alpha is the time left, at most 1. The
        // steps are exact binary fractions, so the last one lands on 0 and hides the label. The
        // alpha is not checked once the label is hidden.
        tactics.Update(UpdateInfo{step.seconds, 0.0, false});
        EXPECT_EQ(!name->hidden, step.shown) << tactics.GetNameTimer();
        if (step.shown)
            EXPECT_NEAR(alpha(), step.alpha, 1e-4f);
    }

    // Starts the time again, so the label below is hidden by the turn or the game state and not
    // because the flash ran out.
    tactics.FlashCrewName();
    world->CurrentFactionIndex = 1;
    TacticsFrames(1);
    EXPECT_TRUE(name->hidden) << "not during the enemy's turn";
    // Gives the turn back before the state changes, so roaming is the one reason left to hide the
    // name.
    world->CurrentFactionIndex = 0;
    session->SetGameState(GameState::Roaming);
    TacticsFrames(1);
    EXPECT_TRUE(name->hidden) << "not while roaming";

    const MenuFlagOverride always(&MenuDefinition::HideNameLabel, false);
    session->SetGameState(GameState::Combat);
    // 30 seconds is far beyond the 2 of a flash, so the name can't be showing because of the
    // timer.
    tactics.Update(UpdateInfo{30.0f, 0.0, false});
    EXPECT_FALSE(name->hidden) << "without HideNameLabel the name stays";
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // The override still holds here, so the modal menu hides the name even when it would otherwise
    // stay.
    Fill(ModalSlot::Pause, "pause");
    TacticsFrames(1);
    EXPECT_TRUE(name->hidden) << "not under a modal menu";
}

// Where a pointer event ends up: the bars keep it from the battle; an untaken tap outside them collapses
// an expanded minimap and is spent on that.
TEST_F(TacticsUITest, ATouchOnTheBarsNeverReachesTheBattleAndATapBesideThemCollapsesTheBigMap)
{
    Actor* ava = AddCrew("ava");
    Select(*ava);
    // Gives the selected member one action, so there is an action icon whose bounds the points
    // below can be measured from.
    ActionPtr grenade(new Action(ActionDefinition::GetTable().Find("grenade")));
    grenade->Id = world->AssignActionId();
    ava->Actions.push_back(grenade);
    TacticsUI& tactics = Tactics();
    // The icons' bounds are read after these frames; the size checks make sure that there is one
    // icon in each group.
    TacticsFrames(2);
    ASSERT_EQ(tactics.GetActionsUI()->GetEntries().size(), 1u);
    const fpRect actions = tactics.GetActionsUI()->GetIconsBounds();
    // The action icons take touches up to 16 beyond their edge: 15 falls inside the margin and 17
    // outside it.
    const fpVector2 besideActions(actions.x + actions.width + 15.0f, actions.y + actions.height * 0.5f);
    const fpVector2 pastActionsMargin(actions.x + actions.width + 17.0f, actions.y + actions.height * 0.5f);
    MiniMapMenu* miniMap = tactics.GetMiniMap();
    ASSERT_NE(miniMap, nullptr);
    ASSERT_NE(tactics.GetCrewUI(), nullptr);
    ASSERT_EQ(tactics.GetCrewUI()->GetIcons().size(), 1u);
    const fpRect crew = tactics.GetCrewUI()->GetIconsBounds();
    // The crew icons' margin is 10, measured to the left: 4 inside the icons, 9 within the margin,
    // 11 past it.
    const fpVector2 onCrew(crew.x + 4.0f, crew.y + crew.height * 0.5f);
    const fpVector2 besideCrew(crew.x - 9.0f, crew.y + crew.height * 0.5f);
    const fpVector2 pastCrewMargin(crew.x - 11.0f, crew.y + crew.height * 0.5f);
    // 15 left of the minimap button's edge at 1100, and between its top at 40 and bottom at 120.
    const fpVector2 nearButton(1100.0f - 15.0f, 60.0f);
    const fpVector2 empty(100.0f, 500.0f);

    enum Gesture
    {
        kDown,
        kTap,
        kHover,
    };
    struct Case
    {
        const char* name;
        Gesture gesture;
        fpVector2 where;
        bool expanded, screenHidden;
        // consumed is what HandleInput returns. flagsCleared means that the press, release and tap
        // flags are gone from the input afterwards, which can happen with a result of false.
        bool consumed, flagsCleared, collapsed;
    };
    // A touch on the bars clears the flags but returns false. Collapsing the big map clears them
    // and returns true, and it needs a tap: a press or a hover beside the bars leaves the map
    // open. A tap on the crew icons is taken by them first, so the map stays big.
    const Case cases[] = {
        {"tap on a crew icon", kTap, onCrew, false, false, false, true, false},
        {"tap within 10 of the crew icons", kTap, besideCrew, false, false, false, true, false},
        {"tap 11 beside the crew icons", kTap, pastCrewMargin, false, false, false, false, false},
        {"press within 16 of the minimap button", kDown, nearButton, false, false, false, true, false},
        {"tap within 16 of the action icons", kTap, besideActions, false, false, false, true, false},
        {"tap 17 beside the action icons", kTap, pastActionsMargin, false, false, false, false, false},
        {"tap on nothing, compact map", kTap, empty, false, false, false, false, false},
        {"tap on nothing, big map", kTap, empty, true, false, true, true, true},
        {"press on nothing, big map", kDown, empty, true, false, false, false, false},
        {"tap on the crew, big map", kTap, onCrew, true, false, false, true, false},
        {"hover on nothing, big map", kHover, empty, true, false, false, false, false},
        {"tap on nothing, screen hidden", kTap, empty, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toggle depends on the current state, so the map is collapsed first; one toggle then
        // expands it whatever the last row left behind.
        miniMap->Collapse();
        if (c.expanded)
            miniMap->Toggle();
        ASSERT_EQ(miniMap->IsExpanded(), c.expanded);
        tactics.hidden = c.screenHidden;
        // A new input for each row, because HandleInput clears flags in the one it is given.
        UserInput input;
        PointerState& pointer = input.pointer;
        pointer.position = c.where;
        pointer.hover = true;
        pointer.down = c.gesture == kDown;
        pointer.pressed = c.gesture == kDown;
        pointer.tap = c.gesture == kTap;
        // A tap arrives as a release: tap and released are set while down and pressed are not.
        pointer.released = c.gesture == kTap;
        const bool consumed = tactics.HandleInput(input);
        EXPECT_EQ(consumed, c.consumed);
        const bool anyFlag = pointer.pressed || pointer.released || pointer.tap;
        // A hover starts with none of the flags set, so it would look cleared without being
        // touched; the gesture test leaves it out.
        EXPECT_EQ(!anyFlag && c.gesture != kHover, c.flagsCleared);
        EXPECT_EQ(c.expanded && !miniMap->IsExpanded(), c.collapsed);
        // Undoes the last row's setting too, so the screen is left shown when the loop ends.
        tactics.hidden = false;
    }
}

TEST_F(TacticsUITest, TheMinimapKeyTogglesTheMapAndTheQueriesAnswerForIt)
{
    TacticsUI& tactics = Tactics();
    MiniMapMenu* miniMap = tactics.GetMiniMap();
    ASSERT_NE(miniMap, nullptr);
    // The starting point: the map is there in its compact form, neither open nor being panned.
    EXPECT_TRUE(tactics.IsMiniMapAvailable());
    EXPECT_TRUE(tactics.IsMiniMapCompact());
    EXPECT_FALSE(tactics.IsMiniMapOpen());
    EXPECT_FALSE(tactics.IsMiniMapPanning());
    UserInput input;
    input.GetAction("minimap").flags = kActionDown | kActionPressed;
    EXPECT_TRUE(tactics.HandleInput(input));
    EXPECT_TRUE(tactics.IsMiniMapOpen());
    EXPECT_FALSE(tactics.IsMiniMapCompact());
    EXPECT_TRUE(world->HudInputUsed) << "the battle leaves the pointer to the big map";
    // The key has already opened the map; the button's look is checked after an update.
    TacticsFrames(1);
    EXPECT_TRUE(tactics.GetMiniMapButton()->toggled) << "the button shows the big map";
    EXPECT_TRUE(ui->IsMiniMapOpen());

    // The second value forces the compact view, which closes the map at once, before the next
    // frame.
    tactics.ApplyMiniMapHold({false, true});
    EXPECT_FALSE(tactics.IsMiniMapOpen()) << "a forced compact view collapses it";
    TacticsFrames(1);
    EXPECT_FALSE(tactics.GetMiniMapButton()->toggled);

    // On the space map HandleInput returns false, so the key is left for others.
    session->EnterSpaceMap();
    EXPECT_FALSE(tactics.HandleInput(input)) << "nothing on the space map";
}

TEST_F(TacticsUITest, TheActivateButtonCarriesTheFramesHintInRoamingAndChoosesTheLeadersActivate)
{
    const MenuFlagOverride always(&MenuDefinition::AlwaysShowIndicatorBarInteraction, true);
    // The bar is built again with the override in place, before the reference to the screen is
    // taken below.
    Rebuild();
    Actor* ava = AddCrew("ava");
    Select(*ava);
    // A click needs the selected member to be the leader, so both name the same actor here.
    world->LeaderActorId = ava->Id;
    session->SetGameState(GameState::Roaming);
    TacticsUI& tactics = Tactics();
    std::vector<std::string> calls;
    // Writes each call down as one string with the actor's id, whether an action came along and
    // the text, so a single comparison covers them all.
    tactics.SetOnActionChosen([&calls](uint32_t id, const ActionPtr& action, const std::string& text) {
        calls.push_back(std::to_string(id) + (action ? " an action" : " none") + " '" + text + "'");
    });
    // The entry's place depends on the small buttons, so it is asked for and not fixed.
    const size_t index = static_cast<size_t>(tactics.GetActivateIndex());
    IndicatorBar& bar = *tactics.GetBottomBar();
    // The hint reaches the bar's entry through an update, so a frame runs after each change of it.
    world->HintText = "Open the door";
    TacticsFrames(1);
    EXPECT_EQ(bar.GetEntries()[index].text, "Open the door");
    EXPECT_EQ(bar.GetEntries()[index].action, "activate");
    EXPECT_FALSE(bar.GetEntries()[index].invisible);
    world->HintText.clear();
    TacticsFrames(1);
    EXPECT_TRUE(bar.GetEntries()[index].invisible) << "no hint, no button";
    EXPECT_EQ(bar.GetEntries()[index].text, "Open the door") << "the entry keeps its last label";

    // Calls the entry's handler directly, without a pointer event. The hint is empty and the entry
    // invisible at this point, yet the choice still goes through: the leader's id with no action.
    bar.GetEntries()[index].click();
    EXPECT_EQ(calls, std::vector<std::string>{std::to_string(ava->Id) + " none ''"});
    // Drops the expected call, so anything recorded from here on comes from the cases below.
    calls.clear();
    // Each function breaks one condition: the game state, the leader's id, or the selection, where
    // index 5 names no member of this battle.
    for (const auto& stop : std::vector<std::function<void()>>{
             [&] { session->SetGameState(GameState::Combat); }, [&] { world->LeaderActorId = ava->Id + 1; },
             [&] { world->SelectedTurnActor = 5; }}) {
        // Restores all three conditions first, so the one that stop() breaks is the only reason
        // for the click to do nothing.
        session->SetGameState(GameState::Roaming);
        world->LeaderActorId = ava->Id;
        Select(*ava);
        stop();
        bar.GetEntries()[index].click();
    }
    EXPECT_TRUE(calls.empty()) << "only in roaming, for the selected leader";
}

} // namespace
} // namespace vek::test
