/*
 * Checks the action bar as a whole: which actions it shows and where, how keys, touches and the
 * main and cancel buttons drive it, and when it hides or is blocked. The tests change the actor,
 * the world or the session, run a frame so that the bar takes the change in, and then inspect its
 * entries or the calls the fixture has recorded. Those calls are text such as "select", the
 * actor's id and the action, and tests clear them before the step of interest. Where a selection
 * has to take effect on the actor, the test sets its current action and state by hand. Menu
 * options are overridden before Build, which makes the bar again under them.
 */
#include "game/hud/ActionsUI.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/BracketIndicator.h"
#include "game/script/Sequence.h"

#include "../../support/MenuFlagOverride.h"
#include "ActionBarFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::ActionBarFixture;

// In the definitions' load order: grenade, overwatch, field_heal, guard.
const std::vector<std::string> kFour = {"guard", "field_heal", "grenade", "overwatch"};

TEST_F(ActionBarFixture, ShowsTheActorsActionsInLoadOrderAlongTheBarsLowerRightEdge)
{
    // The actions are given in another order than the one expected, so the result cannot come from
    // the actor's list. "move" gets no icon.
    AddActor({"move", "guard", "field_heal", "grenade", "overwatch"});
    Frame();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"grenade", "overwatch", "field_heal", "guard"}));
    EXPECT_FALSE(bar->IsBarHidden());

    const fpRect& own = bar->GetRect();
    const auto& entries = bar->GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const fpRect& rect = entries[i].icon->GetRect();
        EXPECT_FLOAT_EQ(rect.width, 96.0f);
        // Icons are packed against the right edge: with four of them the first starts 384 from it
        // and the last 96.
        EXPECT_FLOAT_EQ(rect.x, own.width - 96.0f * static_cast<float>(entries.size() - i));
        EXPECT_FLOAT_EQ(rect.y, own.height - 96.0f);
    }
    EXPECT_FLOAT_EQ(bar->GetHeightAdjustment(), 0.0f);
    const fpRect bounds = bar->GetIconsBounds();
    EXPECT_FLOAT_EQ(bounds.width, 4 * 96.0f);
    // The bounds are in screen coordinates, while the icon rectangles checked above are relative
    // to the bar.
    EXPECT_FLOAT_EQ(bounds.x, entries.front().icon->GetScreenRect().x);
}

TEST_F(ActionBarFixture, AScaledRowKeepsToTheEdgesAndReportsHowFarItGrew)
{
    AddActor(kFour);
    Frame();
    // An empty rectangle means no area to avoid. The row is laid out within this call, so no frame
    // is needed before the checks.
    bar->SetLayout(fpRect(), 0.5f);
    const fpRect& first = bar->GetEntries().front().icon->GetRect();
    EXPECT_FLOAT_EQ(first.width, 48.0f);
    EXPECT_FLOAT_EQ(first.x, bar->GetRect().width - 4 * 48.0f);
    // The icon height is divided by the scale and the scaled height is taken off: 48 / 0.5 - 48 =
    // 48. At scale 1 the same sum gives the 0 of the test before.
    EXPECT_FLOAT_EQ(bar->GetHeightAdjustment(), 48.0f / 0.5f - 48.0f);
}

TEST_F(ActionBarFixture, TheBracketHidesWhereItWouldReachIntoTheAvoidedArea)
{
    AddActor(kFour);
    Frame();
    ASSERT_NE(bar->GetBracketIndicator(), nullptr);
    struct Case
    {
        float avoidRight; // screen x
        bool hidden;
    };
    // An area of no width leaves the bracket alone. One that ends at 1900 reaches far enough right
    // to cover the bracket's place beside the icons.
    const Case cases[] = {{0.0f, false}, {1900.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avoidRight);
        bar->SetLayout(fpRect(0.0f, 0.0f, c.avoidRight, 100.0f), 1.0f);
        // The bracket is checked only after a frame, unlike the row, which is checked straight
        // after SetLayout.
        Frame();
        EXPECT_EQ(bar->IsBracketHidden(), c.hidden);
        EXPECT_EQ(bar->GetBracketIndicator()->hidden, c.hidden);
    }
}

TEST_F(ActionBarFixture, WithTheBracketRemovedNoneIsPlaced)
{
    // The override comes before Build because the bracket is placed, or left out, when the bar is
    // made.
    test::MenuFlagOverride removed(&MenuDefinition::RemoveBracketIndicator, true);
    Build();
    AddActor(kFour);
    Frame();
    EXPECT_EQ(bar->GetBracketIndicator(), nullptr);
    EXPECT_EQ(bar->FindChildByName("bracketindicator_default"), nullptr);
}

// Keys and numbers over four entries.
TEST_F(ActionBarFixture, KeysMoveTheHighlightChooseAndConfirm)
{
    struct Case
    {
        const char* name;
        int highlightBefore;
        std::vector<std::string> presses;
        int highlight;
        std::vector<std::string> calls; // with the actor id as "#"
    };
    // A highlight of -1 means none. From there "next" lands on the first entry and "previous" on
    // the last, index 3. Number keys count from one, so select_action_2 means index 1: it selects
    // that entry, or confirms it when it is highlighted already. A fifth number finds no entry
    // among four and does nothing, and cancelling without a highlight makes no call.
    const Case cases[] = {
        {"next from none", -1, {"next_action"}, 0, {"select # grenade 'Grenade'"}},
        {"previous from none", -1, {"prev_action"}, 3, {"select # guard 'Guard'"}},
        {"next wraps", 3, {"next_action"}, 0, {"select # grenade 'Grenade'"}},
        {"number chooses", -1, {"select_action_2"}, 1, {"select # overwatch 'Overwatch'"}},
        {"number of the highlight confirms", 1, {"select_action_2"}, 1, {"confirm # overwatch"}},
        {"number beyond the entries", -1, {"select_action_5"}, -1, {}},
        {"activate confirms", 2, {"activate"}, 2, {"confirm # field_heal"}},
        {"cancel", 2, {"cancel"}, -1, {"cancel #"}},
        {"cancel or pause", 2, {"cancel_or_pause"}, -1, {"cancel #"}},
        {"cancel without a highlight", -1, {"cancel"}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = AddActor(kFour);
        Frame();
        if (c.highlightBefore >= 0)
            bar->ChooseEntry(bar->GetEntries()[static_cast<size_t>(c.highlightBefore)]);
        // Choosing the starting highlight records a selection of its own, which must not be taken
        // for the result of the key.
        calls.clear();
        for (const std::string& press : c.presses)
            Press(press);
        EXPECT_EQ(bar->GetHighlighted(), c.highlight);
        std::vector<std::string> expected;
        for (std::string call : c.calls) {
            // Ids differ from case to case because each adds a new actor, so the real one is
            // filled in here.
            if (const size_t at = call.find('#'); at != std::string::npos)
                call.replace(at, 1, std::to_string(actor.Id));
            expected.push_back(call);
        }
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(ActionBarFixture, TouchingAnIconChoosesItAndPlaysItsSelectSound)
{
    Actor& actor = AddActor(kFour);
    Frame();
    // Cleared after the frame, so that the cue found below can only come from the click.
    cues.cues.clear();
    bar->GetEntries()[3].icon->GetButton()->Click();
    EXPECT_EQ(bar->GetHighlighted(), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"select " + std::to_string(actor.Id) + " guard 'Guard'"}));
    EXPECT_NE(std::find(cues.cues.begin(), cues.cues.end(), "action_select"), cues.cues.end());

    // An actor who has acted chooses nothing, and the icon does not stay selected.
    actor.PerformedAction = true;
    calls.clear();
    // Entry 0 was not highlighted before, so a selection on its icon could only come from the
    // refused choice.
    const ActionsUI::ActionEntry entry = bar->GetEntries()[0];
    EXPECT_FALSE(bar->ChooseEntry(entry));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(entry.icon->GetButton()->IsSelected());
}

TEST_F(ActionBarFixture, HotKeysSelectByTheirInputActionAndTrigger)
{
    Actor& actor = AddActor({"move", "guard"});
    Frame();
    struct Case
    {
        uint32_t flags;
        bool usable;
        bool taken;
    };
    // "move" answers the release of "move".
    const Case cases[] = {
        {kActionReleased, true, true},
        {kActionPressed | kActionDown, true, false},
        {kActionReleased, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The first action is "move", which has no icon, so its key works without an entry on the
        // bar.
        actor.Actions[0]->Available = c.usable;
        calls.clear();
        UserInput input;
        input.GetAction("move").flags = c.flags;
        // The input is handled before the calls are looked at, as && evaluates its left side
        // first. The count below also catches a call made while the input was reported as not
        // taken.
        EXPECT_EQ(bar->HandleInput(input) && !calls.empty(), c.taken);
        EXPECT_EQ(calls.size(), c.taken ? 1u : 0u);
    }
}

TEST_F(ActionBarFixture, MeleeShowsOnlyBesideAnEnemyAndAttackOnlyAwayFromOne)
{
    Actor& actor = AddActor({"melee", "attack", "guard"});
    struct Case
    {
        bool adjacent;
        int aiStep;
        const char* aiOrder;
        std::vector<std::string> shown;
    };
    // The bar keeps the table's order of the actions: melee, guard, attack.
    const Case cases[] = {
        {false, 0, "", {"guard", "attack"}},      {true, 0, "", {"melee", "guard"}},
        {false, 2, "Melee", {"melee", "guard"}},  {false, 2, "Attack", {"guard", "attack"}},
        {false, 0, "Melee", {"guard", "attack"}}, {false, 0, "", {"guard", "attack"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.shown) + (c.adjacent ? " adjacent" : ""));
        // Only whether the list is empty matters to these cases; 99 is no actor of the test.
        actor.MeleeTargets = c.adjacent ? std::vector<uint32_t>{99} : std::vector<uint32_t>{};
        actor.AiStep = c.aiStep;
        actor.AiOrder = const_string_ref(c.aiOrder);
        Frame();
        EXPECT_EQ(Shown(), c.shown);
        // The row is laid out again: the last entry stays at the right edge.
        const fpRect& last = bar->GetEntries().back().icon->GetRect();
        EXPECT_FLOAT_EQ(last.x + last.width, bar->GetRect().width);
    }
}

TEST_F(ActionBarFixture, IconsShowUsesLeftAndTheCooldownUnlessUsedUpOrJustUsed)
{
    struct Case
    {
        const char* name;
        int used;
        int cooldown;
        bool actedWithIt;
        const char* uses;
        const char* turns;
    };
    // The action allows two uses, so one used leaves x1. Its turns are left out in two cases
    // although a cooldown is set: when no uses remain, since waiting would not bring it back, and
    // in the turn in which the actor has just acted with it.
    const Case cases[] = {
        {"fresh", 0, 0, false, "x2", ""},
        {"cooling", 1, 2, false, "x1", "2"},
        {"used up", 2, 3, false, "x0", ""},
        {"just used", 1, 3, true, "x1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = AddActor({"field_heal"});
        const ActionPtr heal = actor.Actions[0];
        // Uses and cooldowns are kept on the actor under the action's id, not on the action
        // itself.
        actor.Uses[heal->Id] = c.used;
        actor.Cooldowns[heal->Id] = c.cooldown;
        if (c.actedWithIt) {
            // Both are needed for "just used": the actor has acted, and this is the action it
            // acted with.
            actor.PerformedAction = true;
            actor.CurrentAction = heal;
        }
        Frame();
        const ActionIcon& icon = *bar->GetEntries().at(0).icon;
        EXPECT_EQ(icon.GetUsesLabel()->GetDisplayText(), c.uses);
        EXPECT_EQ(icon.GetCooldownLabel()->GetDisplayText(), c.turns);
    }
}

TEST_F(ActionBarFixture, AnEndedCooldownOfTwoTurnsOrMoreIsHeard)
{
    struct Case
    {
        const char* action;
        bool heard;
    };
    // The grenade has a cooldown of 3 turns and is heard; overwatch is the case below the limit of
    // two.
    const Case cases[] = {{"overwatch", false}, {"grenade", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        session->soundRequests.clear();
        Actor& actor = AddActor({c.action});
        actor.ExpiredCooldowns = {actor.Actions[0]->Id};
        Frame();
        // The list is emptied even when nothing is heard, so an ended cooldown is not handled
        // again in the next frame.
        EXPECT_TRUE(actor.ExpiredCooldowns.empty());
        const bool heard = std::any_of(session->soundRequests.begin(), session->soundRequests.end(),
                                       [](const auto& r) { return r.cue == "ability_cooldown_complete"; });
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(ActionBarFixture, TheBarHidesOutsideThePlayersTacticalTurn)
{
    struct Case
    {
        const char* name;
        GameState state;
        int faction;
        bool modal;
    };
    // Each case breaks a single condition and keeps the other two as the bar needs them: the
    // combat state, faction 0 to move, and no modal menu open.
    const Case cases[] = {
        {"enemy turn", GameState::Combat, 1, false},
        {"roaming", GameState::Roaming, 0, false},
        {"modal menu", GameState::Combat, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddActor(kFour);
        Frame();
        // The bar has to be visible first, otherwise the hiding below would prove nothing.
        ASSERT_FALSE(bar->IsBarHidden());
        session->SetGameState(c.state);
        world->CurrentFactionIndex = c.faction;
        std::shared_ptr<test::RecordingMenu> menu;
        if (c.modal)
            menu = Fill(ModalSlot::Pause, "pause");
        Frame();
        EXPECT_TRUE(bar->IsBarHidden());

        // Shown again, the row is laid out anew.
        ui->GetSlots().FinishAll();
        // All three conditions are put back whichever one was broken, which also leaves the next
        // case a clean start.
        session->SetGameState(GameState::Combat);
        world->CurrentFactionIndex = 0;
        // The last icon's rectangle is wiped, so the position checked below can only come from a
        // new layout. The test for an empty row avoids calling back() on nothing; the size
        // assertion then reports it.
        bar->GetEntries().empty() ? void() : bar->GetEntries().back().icon->SetRect(fpRect());
        Frame();
        EXPECT_FALSE(bar->IsBarHidden());
        ASSERT_EQ(bar->GetEntries().size(), 4u);
        const fpRect& last = bar->GetEntries().back().icon->GetRect();
        EXPECT_FLOAT_EQ(last.x + last.width, bar->GetRect().width);
    }
}

TEST_F(ActionBarFixture, APendingSequenceBlocksTheBarAndItsCancel)
{
    Actor& actor = AddActor(kFour);
    Frame();
    bar->ChooseEntry(bar->GetEntries()[1]);
    // The cancel button needs an action that may be cancelled. It is shown working here, so that
    // its frozen state below is the effect of the sequence.
    actor.CurrentAction = bar->GetEntries()[1].action;
    actor.CurrentActionCancelable = true;
    Frame();
    EXPECT_FALSE(CancelEntry().frozen);

    // One waiting sequence is enough to block the bar. Both the key and the direct call to Cancel
    // must then do nothing: no call is recorded and the highlight stays on entry 1.
    world->Sequences.push_back(std::make_shared<Sequence>("wait"));
    Frame();
    EXPECT_TRUE(bar->IsBlocked());
    EXPECT_TRUE(CancelEntry().frozen);
    EXPECT_TRUE(MainEntry().frozen);
    calls.clear();
    EXPECT_FALSE(Press("cancel"));
    bar->Cancel();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bar->GetHighlighted(), 1);
}

TEST_F(ActionBarFixture, TheMainButtonReadsAsTheVerbTheWalkOrTheGuard)
{
    struct Case
    {
        const char* name;
        bool highlight;
        bool walkPath;
        bool confirmReady;
        bool guardUsable;
        const char* action;
        const char* textId;
        bool frozen;
    };
    // A highlighted action comes first and gives its own verb. Next comes a walk, but only when it
    // has a path and the world is ready to confirm it. Otherwise the button is the guard, which is
    // frozen while a walk waits to become ready or when the guard cannot be used.
    const Case cases[] = {
        {"guard", false, false, false, true, "end_turn", "action_guard", false},
        {"walk ready", false, true, true, true, "activate", "action_verb_move", false},
        {"walk not ready keeps the guard, frozen", false, true, false, true, "end_turn", "action_guard",
         true},
        {"guard unusable", false, false, false, false, "end_turn", "action_guard", true},
        {"highlight", true, false, false, true, "activate", "action_verb_use", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = AddActor({"move", "guard", "grenade"});
        Frame();
        Frame();
        // The cast is unchecked and relies on "move" standing first in the list given to AddActor;
        // the guard is likewise taken by its place.
        auto* walk = static_cast<ActionWalk*>(actor.Actions[0].get());
        actor.Actions[1]->Available = c.guardUsable;
        if (c.walkPath) {
            actor.CurrentAction = actor.Actions[0];
            walk->DoorId = 1; // a door picked, no steps needed
        }
        world->MoveConfirmReady = c.confirmReady;
        if (c.highlight) {
            // Entry 0 is the grenade, as the bar keeps the load order and leaves "move" out.
            bar->ChooseEntry(bar->GetEntries()[0]);
            actor.CurrentAction = bar->GetEntries()[0].action;
            actor.CurrentActionCancelable = true;
        }
        Frame();
        EXPECT_EQ(MainEntry().action, c.action);
        EXPECT_EQ(MainEntry().textId, c.textId);
        EXPECT_EQ(MainEntry().frozen, c.frozen);
    }
}

TEST_F(ActionBarFixture, TheMainButtonConfirmsTheWalkOrSelectsTheGuard)
{
    Actor& actor = AddActor({"move", "guard"});
    Frame();
    auto* guard = static_cast<ActionGuard*>(actor.Actions[1].get());
    MainEntry().click();
    // The name between the quotes is empty here, whereas choosing the guard by its icon passes
    // 'Guard'.
    EXPECT_EQ(calls, (std::vector<std::string>{"select " + std::to_string(actor.Id) + " guard ''"}));
    EXPECT_FLOAT_EQ(guard->ConfirmTimer, ActionGuard::kConfirmDelay);

    // Held "end_turn": the press selects the guard, the release within the delay asks for the end.
    guard->ConfirmTimer = 0.0f;
    calls.clear();
    MainEntry().press();
    EXPECT_EQ(calls.size(), 1u);
    // The actor is put in the state that a selected guard would have, which the release goes by.
    // No frame runs between press and release, so no time passes and the release falls within the
    // delay.
    actor.CurrentAction = actor.Actions[1];
    actor.ActionState = Actor::kActionSelected;
    MainEntry().release();
    EXPECT_TRUE(guard->EndRequested);

    auto* walk = static_cast<ActionWalk*>(actor.Actions[0].get());
    actor.ActionState = Actor::kNoAction;
    actor.CurrentAction = actor.Actions[0];
    walk->DoorId = 1; // a door picked, no steps needed
    world->MoveConfirmReady = true;
    // The button turns from the guard to the walk in this frame; without it the click would still
    // be the guard's.
    Frame();
    MainEntry().click();
    EXPECT_TRUE(walk->ConfirmRequested);
}

TEST_F(ActionBarFixture, InToggleModeTouchingTheLatchedActionAgainCancelsIt)
{
    // The override precedes Build, so that the bar is made in toggle mode.
    test::MenuFlagOverride toggle(&MenuDefinition::ToggleActionsButtons, true);
    Build();
    Actor& actor = AddActor(kFour);
    Frame();
    // A copy of the entry, so that both clicks go to the same icon.
    ActionsUI::ActionEntry entry = bar->GetEntries()[2];
    entry.icon->GetButton()->Click();
    EXPECT_TRUE(entry.icon->IsLatched());
    // The second touch cancels an action that is under way, so the actor is given the one the
    // first touch selected.
    actor.CurrentAction = entry.action;
    actor.ActionState = Actor::kActionSelected;
    calls.clear();
    entry.icon->GetButton()->Click();
    EXPECT_FALSE(entry.icon->IsLatched());
    EXPECT_FALSE(entry.icon->GetButton()->IsSelected());
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel " + std::to_string(actor.Id)}));
}

TEST_F(ActionBarFixture, TheIndicatorBarTakesItsButtonsInTheConfiguredOrder)
{
    struct Case
    {
        bool small;
        bool group;
        bool pauseLeft;
        int pause;
        int main;
        int cancel;
    };
    // As a group the main button stands between pause and cancel. Otherwise it comes last, and the
    // third option decides the order of the other two: cancel then pause when it is on, pause then
    // cancel when it is off. Without the small buttons the main one is alone at index 0, and -1
    // stands for an absent button.
    const Case cases[] = {
        {true, true, false, 0, 1, 2},
        {true, false, true, 1, 2, 0},
        {true, false, false, 0, 2, 1},
        {false, false, false, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.small << c.group << c.pauseLeft);
        // The overrides live for one pass of the loop, so that each case starts from the options
        // as they were.
        test::MenuFlagOverride small(&MenuDefinition::ShowSmallIndicatorButtons, c.small);
        test::MenuFlagOverride group(&MenuDefinition::TacticsBarCenterButtonsAsGroup, c.group);
        test::MenuFlagOverride left(&MenuDefinition::TacticsBarPauseToTheLeft, c.pauseLeft);
        Build();
        EXPECT_EQ(bar->GetPauseEntryIndex(), c.pause);
        EXPECT_EQ(bar->GetMainEntryIndex(), c.main);
        EXPECT_EQ(bar->GetCancelEntryIndex(), c.cancel);
        ASSERT_EQ(indicators->GetEntries().size(), c.small ? 3u : 1u);
        // An absent button's -1 would turn into a huge index when cast to size_t, so the entry is
        // read only where one exists.
        if (c.cancel >= 0) {
            EXPECT_EQ(CancelEntry().action, "menu_cancel");
        }
        if (c.pause >= 0) {
            EXPECT_EQ(indicators->GetEntries()[static_cast<size_t>(c.pause)].kind, IndicatorBarEntry::kPause);
        }
        EXPECT_EQ(indicators->centreAsGroup, c.group);
    }
}

} // namespace
} // namespace vek
