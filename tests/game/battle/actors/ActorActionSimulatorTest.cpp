/*
 * Drives the simulator that selects, runs and ends an actor's actions, in a headless battle
 * already brought to its first turn. In the state tests a scripted action reports what the test
 * has set: the test selects it, sends an input, runs an update and reads the state left on the
 * actor. The actor carries the current action, its state, the cooldowns and what is left of its
 * turn, so loops over one crew member put these back between cases. Plain actions serve for the
 * rules of performing, and guards for the confirm window.
 */
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ActionFactory.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/actions/support/ActionGuard.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceWait.h"
#include "game/world/entities/Effect.h"

#include "../../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// An action whose results the test sets: what its next selected and performing steps report.
class ScriptedAction : public Action
{
public:
    using Action::Action;

    // Takes each input and counts it, which lets a test tell an input that reached the action from
    // one used up as a cancel.
    bool HandleInput(UserInput&, ActionContext&) override
    {
        ++inputs;
        return true;
    }
    void UpdateSelected(float, ActionContext& context) override { Report(selected, context); }
    void UpdatePerform(float, ActionContext& context) override { Report(performing, context); }

    // With none set the step reports nothing, and the action stays in the state it is in.
    struct Results
    {
        bool end = false;
        bool proceed = false;
        bool reselect = false;
    };
    Results selected;
    Results performing;
    int inputs = 0;

private:
    static void Report(const Results& results, ActionContext& context)
    {
        // The three flags are written together each time, so one set by an earlier step cannot
        // linger in a context that is used again.
        context.End = results.end;
        context.Proceed = results.proceed;
        context.Reselect = results.reselect;
    }
};

class ActorActionSimulatorTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        // A fatal failure inside a helper returns only from the helper. The wrapper ends SetUp
        // too, so crew is not taken from a battle whose turn never began.
        ASSERT_NO_FATAL_FAILURE(BeginFirstTurn());
        crew = Current();
    }
    // A scripted action of the definition, granted to the current crew member.
    ScriptedAction& Grant(const char* definition)
    {
        // The crew member's list keeps the action alive, so the returned reference is good while
        // it stays listed. Repeated grants of one definition give separate actions with ids of
        // their own, and the cooldowns are keyed by those ids.
        auto* action = new ScriptedAction(ActionDefinition::GetTable().Find(definition));
        action->Id = world->AssignActionId();
        crew->Actions.push_back(ActionPtr(action));
        return *action;
    }
    void Press(const char* name)
    {
        // A fresh input holds this one press only. It goes in through the whole battle simulator
        // and not straight to the action simulator.
        UserInput input;
        input.GetAction(name).flags = kActionPressed | kActionDown;
        simulator->HandleInput(input);
    }

    Actor* crew = nullptr;
};

// One input and one update can carry an action through both steps: with proceed set, the selected
// step starts the performing one, and that step's result already shows in the state read
// afterwards.
TEST_F(ActorActionSimulatorTest, TheStateFollowsTheResultsOfTheSteps)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptedAction&)> script;
        int32_t state; // after selecting, one input and one update; -1 ended (the default walk may follow)
    };
    const std::vector<Case> cases = {
        {"nothing reported stays selected", [](ScriptedAction&) {}, Actor::kActionSelected},
        {"end while selected", [](ScriptedAction& a) { a.selected.end = true; }, -1},
        {"proceed starts performing and a step that reports nothing keeps it",
         [](ScriptedAction& a) { a.selected.proceed = true; }, Actor::kActionPerforming},
        {"proceed then finished", [](ScriptedAction& a) { a.selected.proceed = a.performing.proceed = true; },
         -1},
        {"proceed then end",
         [](ScriptedAction& a) {
             a.selected.proceed = true;
             a.performing.end = true;
         },
         -1},
        {"proceed then reselect",
         [](ScriptedAction& a) {
             a.selected.proceed = true;
             a.performing.reselect = true;
         },
         Actor::kActionSelected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAction& action = Grant("taunt");
        c.script(action);
        Actions().SelectAction(*crew, ActionPtr(&action));
        ASSERT_EQ(crew->ActionState, Actor::kActionSelected);
        Press("none");
        Actions().UpdateActor(*crew, kDt);
        // After an end the default walk may already be current, so only the identity of the
        // scripted action is checked and the state is left alone.
        EXPECT_EQ(crew->CurrentAction.get() == &action, c.state >= 0);
        if (c.state >= 0)
            EXPECT_EQ(crew->ActionState, c.state);
        // A finished step spends an action, locks the actor in and takes its walk. Without this
        // the cases after "proceed then finished" would begin with a turn already spent.
        crew->ActionState = Actor::kNoAction;
        crew->CurrentAction.reset();
        crew->PerformedAction = false;
        crew->ActionsLeft = 1;
        crew->WalkDistanceLeft = 4.0f;
    }
}

TEST_F(ActorActionSimulatorTest, SelectedActionsEndOnCancelHudCancelTurnChangeAndAnotherSelection)
{
    struct Case
    {
        const char* name;
        std::function<void()> event;
    };
    const std::vector<Case> cases = {
        {"cancel input", [this] { Press("cancel"); }},
        {"HUD cancel", [this] { Actions().OnCancelActionEvent(crew->Id); }},
        {"no longer the turn's actor",
         [this] {
             // Changing the index does not touch the action; the actor's next update notices that
             // the turn is no longer its own.
             world->SelectedTurnActor = -1;
             Actions().UpdateActor(*crew, kDt);
         }},
        {"another selected", [this] { Actions().SelectAction(*crew, ActionPtr(&Grant("guard"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t index = world->SelectedTurnActor;
        ScriptedAction& action = Grant("taunt");
        Actions().SelectAction(*crew, ActionPtr(&action));
        c.event();
        // Guard or the default may have taken its place, so the check is that this action is no
        // longer current, not that there is none.
        EXPECT_NE(crew->CurrentAction.get(), &action);
        world->SelectedTurnActor = index;
        Actions().EndAction(*crew, nullptr);
    }
}

TEST_F(ActorActionSimulatorTest, CancelNeitherEndsAPerformingActionNorOneWhileASequencePlays)
{
    ScriptedAction& action = Grant("taunt");
    action.selected.proceed = true;
    Actions().SelectAction(*crew, ActionPtr(&action));
    Press("none");
    Actions().UpdateActor(*crew, kDt);
    ASSERT_EQ(crew->ActionState, Actor::kActionPerforming);
    Press("cancel");
    EXPECT_EQ(crew->ActionState, Actor::kActionPerforming);
    EXPECT_FALSE(Actions().CancelAction(*crew));

    ScriptedAction& other = Grant("taunt");
    crew->ActionState = Actor::kNoAction;
    crew->CurrentAction.reset();
    Actions().SelectAction(*crew, ActionPtr(&other));
    // With a wait in the queue the press is not taken as a cancel. It still reaches the action as
    // plain input, which the count of one more shows.
    simulator->GetSequenceSimulator().QueueWait(0, "hold", 1.0f);
    const int before = other.inputs;
    Press("cancel");
    EXPECT_EQ(crew->CurrentAction.get(), &other);
    EXPECT_EQ(other.inputs, before + 1);
}

TEST_F(ActorActionSimulatorTest, CancellingAPlannedWalkConsumesTheCancelThatWouldPause)
{
    ActionPtr walk;
    for (const ActionPtr& action : crew->Actions)
        if (action->Definition->GetName().view() == "walk")
            walk = action;
    ASSERT_NE(walk, nullptr);
    Actions().SelectAction(*crew, walk);
    static_cast<ActionWalk&>(*walk).Path.steps.resize(1);
    UserInput input;
    // Handed over directly rather than through Press, so that the same input can be asked
    // afterwards whether the press was used up.
    input.GetAction("cancel_or_pause").flags = kActionPressed | kActionDown;
    EXPECT_TRUE(Actions().HandleInput(*crew, input));
    EXPECT_FALSE(input.IsPressed("cancel_or_pause"));
    EXPECT_EQ(crew->CurrentAction, nullptr);
}

TEST_F(ActorActionSimulatorTest, AStepThatSpendsAnActionAndReselectsLocksTheActorIn)
{
    ScriptedAction& action = Grant("taunt"); // not free
    // The performing step reports two things: proceed spends the action, and reselect returns to
    // the selected state instead of ending.
    action.selected.proceed = true;
    action.performing.proceed = true;
    action.performing.reselect = true;
    Actions().SelectAction(*crew, ActionPtr(&action));
    Press("none");
    Actions().UpdateActor(*crew, kDt);
    EXPECT_EQ(crew->ActionState, Actor::kActionSelected);
    EXPECT_TRUE(crew->PerformedAction);
    EXPECT_EQ(crew->ActionsLeft, crew->ActorDef->actionsPerTurn - 1);
    // The whole walk is lost with the action spent, even if further actions remain.
    EXPECT_EQ(crew->WalkDistanceLeft, 0.0f);
    ScriptedAction& other = Grant("guard");
    // Marked available by hand, so that a refusal comes from the lock and not from the guard's own
    // state. Three ways in are tried: the select event, the confirm event and selection by name.
    other.Available = true;
    Actions().OnSelectActionEvent(crew->Id, ActionPtr(&other));
    Actions().OnConfirmActionEvent(crew->Id, ActionPtr(&other));
    EXPECT_EQ(crew->CurrentAction.get(), &action);
    EXPECT_FALSE(Actions().SelectActionByName(*crew, "guard"));
}

TEST_F(ActorActionSimulatorTest, TheDefaultActionIsNeverOfferedYetSelectedWhenNothingElseIs)
{
    Actions().EndAction(*crew, nullptr);
    Actions().RefreshAvailability(*crew);
    ASSERT_NE(crew->CurrentAction, nullptr);
    EXPECT_EQ(crew->GetCurrentActionName(), const_string_ref("walk"));
    EXPECT_FALSE(crew->CurrentAction->Available);
    EXPECT_EQ(crew->ActionState, Actor::kActionSelected);
}

TEST_F(ActorActionSimulatorTest, AnUnavailableChoiceWaitsAndIsSelectedOnceAvailable)
{
    ScriptedAction& action = Grant("taunt");
    // A cooldown of 1 makes the action unavailable. The choice is still kept as the current
    // action, but the state stays at kNoAction until it can begin.
    crew->Cooldowns[action.Id] = 1;
    Actions().RefreshAvailability(*crew);
    Actions().SelectAction(*crew, ActionPtr(&action));
    EXPECT_EQ(crew->ActionState, Actor::kNoAction);
    EXPECT_EQ(crew->CurrentAction.get(), &action);
    // An entry of 0 counts as ready, so it need not be erased. The update finds this out itself;
    // no refresh is called in between.
    crew->Cooldowns[action.Id] = 0;
    Actions().UpdateActor(*crew, kDt);
    EXPECT_EQ(crew->ActionState, Actor::kActionSelected);
    EXPECT_EQ(crew->CurrentAction.get(), &action);
}

TEST_F(ActorActionSimulatorTest, CooldownsCountDownAtTheirFactionsTurnAndExpire)
{
    // Action id to turns left. The pirates' turn leaves the crew's counts alone; the crew's own
    // takes 2 to 1 and 1 to 0. Only id 2 is reported as expired, since id 3 was already at 0 and
    // did not reach it on this turn.
    crew->Cooldowns = {{1, 2}, {2, 1}, {3, 0}};
    Actions().StartFactionTurn("pirates");
    EXPECT_EQ(crew->Cooldowns.at(1), 2);
    Actions().StartFactionTurn("crew");
    EXPECT_EQ(crew->Cooldowns.at(1), 1);
    EXPECT_EQ(crew->Cooldowns.at(2), 0);
    EXPECT_EQ(crew->ExpiredCooldowns, std::vector<uint32_t>{2});
}

// A finished step holds the camera on a computer's turn for the definition's seconds, unless the player has
// taken the camera; the wait keeps the actor greyed out only when the definition asks for it.
TEST_F(ActorActionSimulatorTest, AFinishedStepHoldsTheCameraOnAComputersTurn)
{
    struct Case
    {
        const char* name;
        bool following;
        bool panned;
        bool greyed;
        float seconds;
        // A wait needs following set, panned clear and seconds above zero together; greyed changes
        // only whose id the wait carries.
        bool waits;
    };
    const std::vector<Case> cases = {
        {"a computer's turn followed", true, false, false, 0.5f, true},
        {"greyed out meanwhile", true, false, true, 0.5f, true},
        {"the player's own turn", false, false, false, 0.5f, false},
        {"the camera panned by hand", true, true, false, 0.5f, false},
        {"no hold", true, false, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that the hold is not written into the shared table.
        auto definition = std::make_shared<ActionDefinition>(*ActionDefinition::GetTable().Find("taunt"));
        definition->holdCamera = c.seconds;
        definition->delayGrayedOut = c.greyed;
        auto* action = new ScriptedAction(definition);
        action->Id = world->AssignActionId();
        crew->Actions.push_back(ActionPtr(action));
        action->selected.proceed = action->performing.proceed = true;
        // The check looks at the last sequence queued, which must not be a wait left by the case
        // before.
        world->Sequences.clear();
        world->View.ActionFlag = c.following;
        world->View.Panned = c.panned;
        Actions().SelectAction(*crew, ActionPtr(action));
        Press("none");
        Actions().UpdateActor(*crew, kDt);
        ASSERT_EQ(crew->ActionState, Actor::kNoAction) << "the step finished";
        const auto* wait = world->Sequences.empty()
                               ? nullptr
                               : dynamic_cast<const SequenceWait*>(world->Sequences.back().get());
        ASSERT_EQ(wait != nullptr, c.waits);
        if (wait) {
            EXPECT_FLOAT_EQ(wait->Duration, c.seconds);
            EXPECT_EQ(wait->EntityId, c.greyed ? crew->Id : 0u);
        }
        crew->PerformedAction = false;
        crew->ActionsLeft = 1;
        crew->WalkDistanceLeft = 4.0f;
    }
}

// The perform effect of a step that starts performing rides on the actor at its bone.
TEST_F(ActorActionSimulatorTest, ThePerformEffectIsAttachedToTheActorAtItsBone)
{
    auto definition = std::make_shared<ActionDefinition>(*ActionDefinition::GetTable().Find("taunt"));
    definition->performEffect = const_string_ref("teleport_vanish");
    definition->performEffectBone = const_string_ref("muzzle");
    auto* action = new ScriptedAction(definition);
    action->Id = world->AssignActionId();
    crew->Actions.push_back(ActionPtr(action));
    action->selected.proceed = true;
    Actions().SelectAction(*crew, ActionPtr(action));
    Press("none");
    Actions().UpdateActor(*crew, kDt);
    ASSERT_EQ(crew->ActionState, Actor::kActionPerforming);
    // The checks inside the loop run only for a matching effect. The count makes the test fail if
    // there is none, or more than one.
    int32_t attached = 0;
    world->Registry.Effects.ForEach([&](const Effect& effect) {
        if (effect.Definition && effect.Definition->GetName().view() == "teleport_vanish") {
            EXPECT_EQ(effect.AttachedEntityId, crew->Id);
            EXPECT_EQ(effect.AttachLocator, const_string_ref("muzzle"));
            ++attached;
        }
    });
    EXPECT_EQ(attached, 1);
}

// The debug button hands the actor whose turn it is every action it lacks, once, at the end of the update.
TEST_F(ActorActionSimulatorTest, TheAllActionsButtonGrantsTheCurrentActorEveryActionOnce)
{
    const auto& ids = world->TurnActorIds;
    const auto other = std::find_if(ids.begin(), ids.end(), [&](uint32_t id) { return id != crew->Id; });
    ASSERT_NE(other, ids.end());
    Actor& waiting = *world->Registry.FindActor(*other);
    const size_t waitingHad = waiting.Actions.size();
    // The flag belongs to the class and not to one simulator. The update that serves it also
    // clears it, which is why the second update below grants nothing.
    ActorActionSimulator::GetDebugFlags().allActions = true;
    Actions().Update(kDt);
    EXPECT_FALSE(ActorActionSimulator::GetDebugFlags().allActions);
    // Definitions of a kind the game cannot make are left out.
    size_t makeable = 0;
    for (size_t index = 0; index < ActionDefinition::GetTable().GetCount(); ++index) {
        const auto name = ActionDefinition::GetTable().GetAt(index)->GetName();
        // CreateAction returns null for a name it cannot make. The rest must be owned exactly
        // once, including those the actor had before the button.
        const bool made = CreateAction(name.view()) != nullptr;
        makeable += made ? 1 : 0;
        const auto owned =
            std::count_if(crew->Actions.begin(), crew->Actions.end(),
                          [&](const ActionPtr& action) { return action->Definition->GetName() == name; });
        EXPECT_EQ(owned, made ? 1 : 0) << name.view();
    }
    EXPECT_EQ(crew->Actions.size(), makeable);
    EXPECT_EQ(waiting.Actions.size(), waitingHad) << "only the current actor";
    Actions().Update(kDt);
    EXPECT_EQ(crew->Actions.size(), makeable) << "once";
}

TEST_F(ActorActionSimulatorTest, OutsideCombatActorsActRegardlessOfTheTurn)
{
    // With no actions and no walk left the actor is spent in combat. The same values stop counting
    // once the state is Roaming, where the default action is roam instead of walk.
    Actions().EndAction(*crew, nullptr);
    crew->ActionsLeft = 0;
    crew->WalkDistanceLeft = 0.0f;
    EXPECT_FALSE(Actions().CanActorAct(*crew));
    session->SetGameState(GameState::Roaming);
    EXPECT_TRUE(Actions().CanActorAct(*crew));
    EXPECT_EQ(Actions().GetDefaultActionName(), "roam");
}

TEST_F(ActorActionSimulatorTest, TheBaseCheckReportsTheFirstReasonAnActionCannotBePerformed)
{
    struct Case
    {
        const char* name;
        std::function<void(Actor&, Action&, AIActorContext&)> change;
        bool result;
        const char* feedback; // the line's id; empty when it can be performed
    };
    const std::vector<Case> cases = {
        {"fresh", [](Actor&, Action&, AIActorContext&) {}, true, ""},
        {"used up and on cooldown",
         [](Actor& a, Action& x, AIActorContext&) {
             // Two reasons at once: being used up is reported ahead of the cooldown.
             a.Uses[x.Id] = 1;
             a.Cooldowns[x.Id] = 2;
         },
         false, "action_disabled_used_up_feedback"},
        {"on cooldown", [](Actor& a, Action& x, AIActorContext&) { a.Cooldowns[x.Id] = 1; }, false,
         "action_disabled_cooldown_feedback"},
        {"disabled by the level", [](Actor&, Action& x, AIActorContext&) { x.Disabled = true; }, false,
         "action_disabled_generic_feedback"},
        {"disabled for the actor",
         [](Actor& a, Action&, AIActorContext&) { a.DisabledActions.insert(const_string_ref("grenade")); },
         false, "action_disabled_generic_feedback"},
        {"no action left", [](Actor&, Action&, AIActorContext& c) { c.ActionsLeft = 0; }, false,
         "action_disabled_generic_feedback"},
        {"an untyped action passes any filter",
         [](Actor& a, Action&, AIActorContext&) { a.ActionTypeFilter = {"Heal"}; }, true, ""},
        {"an empty filter allows any type",
         [](Actor& a, Action&, AIActorContext&) { a.ActionTypeFilter.clear(); }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Action grenade(ActionDefinition::GetTable().Find("grenade")); // one use, a cooldown, no type
        grenade.Id = 900;
        AIActorContext context = AIActorContext::ForActor(*simulator, *world, *crew);
        // Fixed at 1 whatever the turn holds, so that only the case about it fails for want of an
        // action.
        context.ActionsLeft = 1;
        // The cases share one crew member, so what an earlier one wrote is cleared.
        // ActionTypeFilter is not among these: the case with the empty filter clears it itself.
        crew->Uses.clear();
        crew->Cooldowns.clear();
        crew->DisabledActions.clear();
        c.change(*crew, grenade, context);
        EXPECT_EQ(grenade.CanPerform(context), c.result);
        EXPECT_EQ(grenade.Feedback,
                  *c.feedback ? LocalizationHandler::Instance()->GetLine(c.feedback).str() : "");
    }
}

TEST_F(ActorActionSimulatorTest, AFreeActionNeedsNoActionLeftUnlessTheActorIsLockedIn)
{
    Action guard(ActionDefinition::GetTable().Find("guard")); // free
    AIActorContext context = AIActorContext::ForActor(*simulator, *world, *crew);
    context.ActionsLeft = 0;
    EXPECT_TRUE(guard.CanPerform(context));
    crew->PerformedAction = true;
    EXPECT_FALSE(guard.CanPerform(context));
    crew->PerformedAction = false;
    Action grenade(ActionDefinition::GetTable().Find("grenade"));
    EXPECT_FALSE(grenade.CanPerform(context));
    // Outside combat the actions left do not count, and the mask must allow roaming.
    session->SetGameState(GameState::Roaming);
    Action walk(ActionDefinition::GetTable().Find("walk")); // tactics only
    Action move(ActionDefinition::GetTable().Find("move")); // tactics | roaming
    crew->ActionsLeft = 0;
    crew->WalkDistanceLeft = 0.0f;
    // Made again because the old context was taken in combat and had its ActionsLeft set by hand.
    // Now walk fails on its mask, while move passes with nothing left.
    context = AIActorContext::ForActor(*simulator, *world, *crew);
    EXPECT_FALSE(walk.CanPerform(context));
    EXPECT_TRUE(move.CanPerform(context));
}

class GuardTest : public ActorActionSimulatorTest
{
protected:
    ActionGuard& SelectGuard()
    {
        EXPECT_TRUE(Actions().SelectActionByName(*crew, "guard"));
        return static_cast<ActionGuard&>(*crew->CurrentAction);
    }
    void SetConfirmWindow(bool on)
    {
        // The settings handler is shared by the whole process, so each guard test sets the value
        // it needs, and does so before it selects the guard.
        SettingsHandler::Instance()->SetFromText("Game.ConfirmGuard", on ? "true" : "false");
    }
};

TEST_F(GuardTest, WithoutTheWindowTheGuardPerformsInTheFrameAfterSelection)
{
    SetConfirmWindow(false);
    ActionGuard& guard = SelectGuard();
    // With no window there is nothing to take back: the request is ignored and the progress
    // already stands at 1.
    guard.RequestConfirm();
    EXPECT_FALSE(guard.EndRequested);
    EXPECT_FLOAT_EQ(guard.GetConfirmProgress(), 1.0f);
    Step();
    // The guard needs no action left to be performed, yet it takes all that is left of the turn.
    EXPECT_EQ(crew->ActionsLeft, 0);
    EXPECT_EQ(crew->WalkDistanceLeft, 0.0f);
    EXPECT_EQ(crew->CurrentAction, nullptr);
    EXPECT_TRUE(TurnSimulator::IsActorDone(*crew));
}

TEST_F(GuardTest, WithTheWindowTheGuardWaitsAFifthOfASecondUnlessTakenBack)
{
    SetConfirmWindow(true);
    ActionGuard& guard = SelectGuard();
    EXPECT_FLOAT_EQ(guard.GetConfirmProgress(), 0.0f);
    // One step is within the window, so nothing is spent yet. Six more, seven in all, must be past
    // its end.
    Step();
    EXPECT_EQ(crew->CurrentAction.get(), &guard);
    EXPECT_GT(crew->ActionsLeft, 0);
    for (int frame = 0; frame < 6; ++frame)
        Step();
    EXPECT_EQ(crew->ActionsLeft, 0);
}

TEST_F(GuardTest, TheHudTakesTheGuardBackWithinItsWindow)
{
    SetConfirmWindow(true);
    ActionGuard& second = SelectGuard();
    Step();
    // The call that does nothing without a window now asks for the end, and the next step carries
    // it out with no action spent.
    second.RequestConfirm();
    EXPECT_TRUE(second.EndRequested);
    Step();
    EXPECT_NE(crew->CurrentAction.get(), &second);
    EXPECT_GT(crew->ActionsLeft, 0);
}

} // namespace
} // namespace vek
