/*
 * Drives BehaviorMachine, a state machine whose transitions fire on raised events and whose states
 * can be machines themselves. Each test describes a tree of states through MachineBuilder, builds
 * a machine from it, raises events and calls Step, then compares the name of the state reached.
 * The hooks installed by the builder write to one log, which shows the order of exits and entries.
 * Those hooks point back at the builder, so it is created before the machine and has to outlive
 * it.
 */
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using Data = BehaviorMachineState::StateCreationData;
using DataPtr = std::shared_ptr<Data>;

// Builds creation data and records every hook call as "enter:x<-y" / "exit:x->y".
class MachineBuilder
{
public:
    // Both hooks capture this, so the returned data works only while the builder stays alive at
    // the same address. The left pointer is null when a machine enters its initial state, which
    // the log shows as "none".
    DataPtr State(const std::string& name, std::vector<Transition> transitions = {})
    {
        auto data = std::make_shared<Data>();
        data->name = name;
        data->transitions = std::move(transitions);
        data->onEnter = [this](BehaviorMachineState& entered, BehaviorMachineState* left) {
            m_log.push_back("enter:" + entered.GetName() + "<-" + (left ? left->GetName() : "none"));
        };
        data->onExit = [this](BehaviorMachineState& left, BehaviorMachineState& entered) {
            m_log.push_back("exit:" + left.GetName() + "->" + entered.GetName());
        };
        return data;
    }

    // A nested machine is an ordinary state that also has an initial state and children, so it
    // gets its hooks and transitions from State.
    DataPtr Machine(const std::string& name, const std::string& initial, std::vector<DataPtr> children,
                    std::vector<Transition> transitions = {}, bool restart = false)
    {
        DataPtr data = State(name, std::move(transitions));
        data->initialState = initial;
        data->children = std::move(children);
        data->restartOnEnter = restart;
        return data;
    }

    // Leaves the log empty, so each check sees only the hooks run since the previous call.
    std::vector<std::string> TakeLog() { return std::exchange(m_log, {}); }

private:
    std::vector<std::string> m_log;
};

TEST(BehaviorMachine, EntersInitialStateAndSettingItAgainRunsNoHooks)
{
    MachineBuilder b;
    BehaviorMachine machine(*b.Machine("root", "idle", {b.State("idle"), b.State("walk")}), nullptr);
    EXPECT_EQ(b.TakeLog(), (std::vector<std::string>{"enter:idle<-none"}));
    machine.SetState("idle");
    EXPECT_TRUE(b.TakeLog().empty());
    machine.SetState("walk");
    // The old state is exited before the new one is entered, and each hook is told about the state
    // on the other side.
    EXPECT_EQ(b.TakeLog(), (std::vector<std::string>{"exit:idle->walk", "enter:walk<-idle"}));
    EXPECT_EQ(machine.GetName(), "walk");
}

TEST(BehaviorMachine, TransitionsFireOnPendingEventsAndChain)
{
    MachineBuilder b;
    // Each transition gives the event, the target state and whether taking it consumes the event.
    BehaviorMachine machine(
        *b.Machine("root", "idle",
                   {b.State("idle", {{"go", "walk", true}}),
                    b.State("walk", {{"stop", "idle", true}, {"go", "run", true}}), b.State("run")}),
        nullptr);
    EXPECT_FALSE(machine.Step());
    // An event that no transition listens for is ignored rather than reported as an error.
    machine.RaiseEvent("unknown_event");
    EXPECT_FALSE(machine.Step());
    machine.RaiseEvent("go");
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "walk"); // "go" was consumed by the first transition
    // Walk also listens for "go", so an event left pending would have carried the first step
    // straight on to run. A second raise is needed to get there.
    machine.RaiseEvent("go");
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "run");
}

TEST(BehaviorMachine, EmptyTargetWithConsumeSwallowsTheEvent)
{
    MachineBuilder b;
    // Transitions are tried in list order. The first one matches "hit", clears it and has no
    // target, so the second finds nothing pending and Step reports no change.
    BehaviorMachine machine(
        *b.Machine("root", "idle",
                   {b.State("idle", {{"hit", "", true}, {"hit", "hurt", true}}), b.State("hurt")}),
        nullptr);
    machine.RaiseEvent("hit");
    EXPECT_FALSE(machine.Step());
    EXPECT_EQ(machine.GetName(), "idle");
}

TEST(BehaviorMachine, UnconsumedEventStaysPending)
{
    MachineBuilder b;
    BehaviorMachine machine(*b.Machine("root", "a",
                                       {b.State("a", {{"next", "b", false}}),
                                        b.State("b", {{"later", "c", true}}), b.State("c")}),
                            nullptr);
    // "next" is still pending after the move to b, but b does not listen for it, so the leftover
    // does not stop "later" from working.
    machine.RaiseEvent("next");
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "b");
    machine.RaiseEvent("later");
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "c");
}

TEST(BehaviorMachine, OuterEventFiresNestedTransitionAndIsConsumedOutside)
{
    MachineBuilder b;
    DataPtr combat =
        b.Machine("combat", "aim", {b.State("aim", {{"fire", "shoot", true}}), b.State("shoot")});
    BehaviorMachine machine(*b.Machine("root", "combat", {combat, b.State("idle")}), nullptr);
    // The name comes from the innermost active state, so it is "aim" and not "combat".
    EXPECT_EQ(machine.GetName(), "aim");
    machine.RaiseEvent("fire");
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "shoot");
    EXPECT_FALSE(machine.Step()); // the outer bit was cleared by the nested transition
}

TEST(BehaviorMachine, RestartOnEnterDecidesWhereANestedMachineResumes)
{
    // "advance" moves inner from first to second, "leave" is taken by inner's own transition, and
    // "back" enters inner again. With restart it begins at first once more; without it, second is
    // still current.
    for (const bool restart : {true, false}) {
        MachineBuilder b;
        DataPtr inner =
            b.Machine("inner", "first", {b.State("first", {{"advance", "second", true}}), b.State("second")},
                      {{"leave", "outside", true}}, restart);
        BehaviorMachine machine(
            *b.Machine("root", "inner", {inner, b.State("outside", {{"back", "inner", true}})}), nullptr);
        machine.RaiseEvent("advance");
        machine.Step();
        machine.RaiseEvent("leave");
        machine.Step();
        EXPECT_EQ(machine.GetName(), "outside");
        machine.RaiseEvent("back");
        machine.Step();
        EXPECT_EQ(machine.GetName(), restart ? "first" : "second") << "restart " << restart;
    }
}

TEST(BehaviorMachine, RequestedStateAloneIsTakenAtTheNextStep)
{
    MachineBuilder b;
    BehaviorMachine machine(
        *b.Machine("root", "a",
                   {b.State("a", {{"go", "b", true}}), b.State("b"), b.State("c", {{"go", "b", true}})}),
        nullptr);
    machine.RaiseEvent("go");
    // State a would take "go" to b, yet the request wins and the step ends in c without trying c's
    // transitions. The next step then uses the pending "go" to reach b.
    machine.RequestState("c");
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "c");
    EXPECT_TRUE(machine.Step()); // "go" was left pending for this step
    EXPECT_EQ(machine.GetName(), "b");
}

TEST(BehaviorMachine, TheThirtyThirdEventSharesTheFirstBit)
{
    MachineBuilder b;
    // Events e0 to e31 take up 32 separate bits, so e32 wraps round to the bit of e0. The first 32
    // transitions have no target and do not consume, so raising e0 passes through them and still
    // matches the one to "end".
    std::vector<Transition> transitions;
    for (int i = 0; i < 32; ++i)
        transitions.push_back({"e" + std::to_string(i), "", false});
    transitions.push_back({"e32", "end", true});
    BehaviorMachine machine(*b.Machine("root", "start", {b.State("start", transitions), b.State("end")}),
                            nullptr);
    machine.RaiseEvent("e0");
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "end");
}

TEST(BehaviorMachine, UnknownStatesAreRejectedWhenBuilt)
{
    MachineBuilder b;
    // The exception is caught by hand because its text is checked too; FAIL covers the case where
    // nothing is thrown.
    try {
        BehaviorMachine(*b.Machine("root", "missing", {b.State("idle")}), nullptr);
        FAIL() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_STREQ(error.what(), "Behavior machine 'root': unknown initial state 'missing'");
    }
    try {
        BehaviorMachine(*b.Machine("root", "idle", {b.State("idle", {{"go", "nowhere", true}})}), nullptr);
        FAIL() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_STREQ(error.what(),
                     "Behavior machine 'root': state 'idle' has a transition to unknown state 'nowhere'");
    }
    BehaviorMachine machine(*b.Machine("root", "idle", {b.State("idle")}), nullptr);
    EXPECT_THROW(machine.SetState("nowhere"), CheckReleaseError);
}

TEST(BehaviorMachine, LoopingUnconsumedTransitionsStopAtTheCap)
{
    MachineBuilder b;
    BehaviorMachine machine(
        *b.Machine("root", "a", {b.State("a", {{"ping", "b", false}}), b.State("b", {{"ping", "a", false}})}),
        nullptr);
    // Drops the entry into the initial state, so the count below holds transitions only.
    b.TakeLog();
    machine.RaiseEvent("ping");
    EXPECT_TRUE(machine.Step());
    // Each transition logs an exit and an enter.
    EXPECT_EQ(b.TakeLog().size(), 2u * BehaviorMachine::kMaxTransitionsPerStep);
}

TEST(BehaviorMachine, AStepStoppedByTheCapLeavesTheNextEventPending)
{
    // "ping" walks a chain of states; the last takes "go", but only after the cap has stopped the step.
    MachineBuilder b;
    // The chain is exactly as long as the cap. If the cap were 3, "ping" would lead from s0 to s3
    // in one step, and "go" would wait for the next step to reach "end".
    std::vector<DataPtr> states;
    const int last = BehaviorMachine::kMaxTransitionsPerStep;
    for (int i = 0; i < last; ++i)
        states.push_back(b.State("s" + std::to_string(i), {{"ping", "s" + std::to_string(i + 1), false}}));
    states.push_back(b.State("s" + std::to_string(last), {{"go", "end", true}}));
    states.push_back(b.State("end"));
    BehaviorMachine machine(*b.Machine("root", "s0", states), nullptr);
    machine.RaiseEvent("ping");
    machine.RaiseEvent("go");
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "s" + std::to_string(last));
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.GetName(), "end");
}

} // namespace
} // namespace vek
