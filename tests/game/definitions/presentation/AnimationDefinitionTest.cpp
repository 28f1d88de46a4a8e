/*
 * Checks how animation rows become state machines, and how game objects and markers refer to
 * presentation data. Rows are first parsed into AnimationDefinition records, where templates and
 * default names are settled. BuildAnimationMachines then compiles those records into a map of
 * creation data, from which a BehaviorMachine can run. The order of rows matters, because a
 * machine can nest only one that was defined before it. CheckRigAnimations comes last, as it
 * compares the names used by game objects with the finished map.
 */
#include "game/definitions/presentation/AnimationDefinition.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/definitions/presentation/AnimationMarkerDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/XmlText.h"
#include "../RowTable.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using Animations = test::RowTable<AnimationDefinition>;

// Wraps the rows in one "Animations" element, where each "Animation" child is a row. The records
// live in the returned table, so it has to stay alive while references to them are in use.
Animations Rows(const std::string& rows)
{
    return Animations("Animations", "Animation", rows);
}

// The order is needed: "base" stands before "robot", which uses it as a template, and "legs"
// stands before "robot", which nests it. "legs" appears as a nested machine twice in "robot", once
// through the template and once in its own "run" state.
const char* const kMachines = R"(
<Animation Abstract="true"><Name>base</Name><InitialState>idle</InitialState>
  <State Name="idle"><Transition Input="go" Destination="walk"/></State>
  <State Machine="legs" ResetOnEnter="1"><Transition Input="stop" Destination="idle" StealInput="0"/>
    <Property Speed="2"/></State></Animation>
<Animation><Name>legs</Name><InitialState>idle</InitialState>
  <State Name="idle"><Transition Input="go" Destination="walk"/></State><State Name="walk"/></Animation>
<Animation><Name>robot</Name><Template>base</Template><InitialState>idle</InitialState>
  <State Name="run" Machine="legs" State="walk"><Transition Input="halt" Destination="idle"/></State></Animation>)";

TEST(StateMachineDefinition, StateNamesDefaultInAChainAndTemplateStatesComeFirst)
{
    const Animations rows = Rows(kMachines);
    const AnimationDefinition& robot = rows["robot"];
    EXPECT_EQ(robot.Name, "robot");
    EXPECT_EQ(robot.InitialState, "idle");
    ASSERT_EQ(robot.States.size(), 3u);

    // The state gives only its Name, so State takes that name. Machine does not take part in this
    // default and stays empty, which marks a plain state.
    const StateMachineDefinition::State& idle = robot.States[0];
    EXPECT_EQ(idle.Name, "idle");
    EXPECT_EQ(idle.State, "idle");
    EXPECT_EQ(idle.Machine, "");
    EXPECT_FALSE(idle.ResetOnEnter);
    ASSERT_EQ(idle.Transitions.size(), 1u);
    // A transition without StealInput has it set; the "0" in the next state is needed to turn it
    // off.
    EXPECT_TRUE(idle.Transitions[0].StealInput);

    // This state gives only its Machine. Name falls back to Machine and State falls back to Name,
    // so "legs" ends up in all three.
    const StateMachineDefinition::State& walk = robot.States[1];
    EXPECT_EQ(walk.Name, "legs");
    EXPECT_EQ(walk.State, "legs");
    EXPECT_EQ(walk.Machine, "legs");
    EXPECT_TRUE(walk.ResetOnEnter);
    EXPECT_FALSE(walk.Transitions[0].StealInput);
    EXPECT_EQ(walk.Properties.GetInt("Speed", 0), 2);

    // With all three attributes given, none of the fallbacks applies. The row's own state follows
    // the template's two.
    EXPECT_EQ(robot.States[2].Name, "run");
    EXPECT_EQ(robot.States[2].State, "walk");
    EXPECT_EQ(robot.States[2].Machine, "legs");
}

TEST(StateMachineDefinition, RequiredNodesAndAttributesFailTheRow)
{
    // Each case leaves out one required part, and the reason must give the full path to it, with
    // "@" before an attribute.
    const struct
    {
        const char* row;
        const char* reason;
    } cases[] = {
        {"<InitialState>a</InitialState>", "Missing node: /Animations/Animation/Name"},
        {"<Name>m</Name>", "Missing node: /Animations/Animation/InitialState"},
        {"<Name>m</Name><InitialState>a</InitialState><State Name='a'><Transition Destination='b'/></State>",
         "Missing attribute: /Animations/Animation/State/Transition/@Input"},
        {"<Name>m</Name><InitialState>a</InitialState><State Name='a'><Transition Input='b'/></State>",
         "Missing attribute: /Animations/Animation/State/Transition/@Destination"},
    };
    for (const auto& c : cases) {
        const std::string xml = std::string("<Animations><Animation>") + c.row + "</Animation></Animations>";
        const auto document = test::ParseXml(xml.c_str());
        AnimationDefinition animation;
        // Parse receives the row element itself, two levels below the document. The "Animations"
        // element around it is still needed, as the path in the message starts there.
        EXPECT_EQ(test::ErrorOf([&] { animation.Parse(document.first_child().first_child()); }), c.reason);
    }
}

TEST(AnimationMachines, NestedStatesCopyTheirMachineAndAddTheirTransitions)
{
    const Animations rows = Rows(kMachines);
    AnimationMachineMap machines;
    // "base" is abstract, so its "walk" state is never compiled; "robot" nests "legs", defined before it.
    ASSERT_EQ(test::ErrorOf([&] { BuildAnimationMachines(rows.Table(), machines); }), "(no error)");
    EXPECT_EQ(machines.size(), 2u);
    ASSERT_TRUE(machines.contains("robot"));
    const auto& robot = *machines.at("robot");
    EXPECT_EQ(robot.initialState, "idle");
    // Transitions written inside a state belong to the compiled child, so the outermost machine
    // has none of its own.
    EXPECT_TRUE(robot.transitions.empty());
    ASSERT_EQ(robot.children.size(), 3u);
    // ResetOnEnter belongs to the place where a machine is nested. It is set on the child made
    // from "legs", while the entry for "legs" itself stays unchanged, so the child must be a copy.
    EXPECT_TRUE(robot.children[1]->restartOnEnter);
    EXPECT_FALSE(machines.at("legs")->restartOnEnter);
    const auto& run = *robot.children[2];
    EXPECT_EQ(run.name, "run");
    // The initial state comes from "legs". The State="walk" written on the nesting state does not
    // replace it.
    EXPECT_EQ(run.initialState, "idle");
    // Both children, "idle" and "walk", were copied from "legs"; the single transition, "halt", is
    // the nesting state's own.
    ASSERT_EQ(run.children.size(), 2u);
    ASSERT_EQ(run.transitions.size(), 1u);
    EXPECT_EQ(run.transitions[0].event, "halt");
    // StealInput becomes consume, here with its default of true.
    EXPECT_TRUE(run.transitions[0].consume);
    // userData is the address of the parsed state, not a copy. The table of rows must therefore
    // outlive the compiled machines for as long as userData is read.
    EXPECT_EQ(robot.children[0]->userData, &rows["robot"].States[0]);

    // The compiled data makes a working machine: "go" moves the nested legs to "walk".
    BehaviorMachine machine(*machines.at("legs"), nullptr);
    // The event is raised first and the step follows; the name is read only after both. "legs"
    // starts in "idle", whose "go" transition leads to "walk".
    machine.RaiseEvent("go");
    machine.Step();
    EXPECT_EQ(machine.GetName(), "walk");
}

TEST(AnimationMachines, AMachineNestedBeforeItIsDefinedIsReportedByName)
{
    // "legs" does exist, but below the row that nests it. Machines are compiled in row order, so
    // the reference fails and the message names both the animation and the state.
    const Animations rows = Rows(R"(
<Animation><Name>robot</Name><InitialState>run</InitialState><State Name="run" Machine="legs"/></Animation>
<Animation><Name>legs</Name><InitialState>idle</InitialState><State Name="idle"/></Animation>)");
    AnimationMachineMap machines;
    EXPECT_EQ(
        test::ErrorOf([&] { BuildAnimationMachines(rows.Table(), machines); }),
        "Animation 'robot': state 'run' nests the animation machine 'legs', which no animation before it "
        "defines");
}

TEST(AnimationMachines, RigsMustNameACompiledMachine)
{
    const test::RowTable<GameObjectDefinition> objects("GameObjectDefinitions", "GameObject", R"(
<GameObject><Name>hatch</Name><Visuals><Animation>door</Animation></Visuals></GameObject>
<GameObject><Name>crate</Name></GameObject>)");
    AnimationMachineMap machines;
    // The map is still empty, so "door" cannot be found. "crate" names no animation and needs no
    // entry, as the second check shows.
    EXPECT_EQ(test::ErrorOf([&] { CheckRigAnimations(objects.Table(), machines); }),
              "Game object 'hatch' names the animation machine 'door', which no animation defines");
    // Creation data without any content is enough, because the check concerns the name and not
    // what the machine holds.
    machines["door"] = std::make_shared<BehaviorMachineState::StateCreationData>();
    EXPECT_EQ(test::ErrorOf([&] { CheckRigAnimations(objects.Table(), machines); }), "(no error)");
}

TEST(AnimationMarkerDefinition, UnknownActorPropertyKeepsTheCurrentOne)
{
    const test::RowTable<AnimationMarkerDefinition> rows("MarkerDefinitions", "MarkerDefinition", R"(
<MarkerDefinition><Name>step</Name><ResetTime>0.3</ResetTime><FrameSkipCount>2</FrameSkipCount>
  <MinRepeatTime>0.1</MinRepeatTime></MarkerDefinition>
<MarkerDefinition><Name>climb</Name><ActorProperty>ClimbSound</ActorProperty></MarkerDefinition>
<MarkerDefinition><Name>rung</Name><Template>climb</Template><ActorProperty>climbsound</ActorProperty>
</MarkerDefinition>)");
    // "step" gives no ActorProperty and so shows the default, kWalkSound.
    EXPECT_EQ(rows["step"].actorProperty, AnimationMarkerDefinition::kWalkSound);
    EXPECT_FLOAT_EQ(rows["step"].resetTime, 0.3f);
    EXPECT_EQ(rows["step"].frameSkipCount, 2);
    EXPECT_FLOAT_EQ(rows["step"].minRepeatTime, 0.1f);
    EXPECT_EQ(rows["climb"].actorProperty, AnimationMarkerDefinition::kClimbSound);
    // "climbsound" differs from the known word in case, so it is not recognised. The value
    // inherited from "climb" stays, instead of falling back to the default kWalkSound.
    EXPECT_EQ(rows["rung"].actorProperty, AnimationMarkerDefinition::kClimbSound);
}

TEST(SpecialType, WordsAreExact)
{
    // Case matters: "door" is no known word and gives kSpecialTypeNone, as does the empty text,
    // while "Door" is found.
    EXPECT_EQ(ParseSpecialType("door"), kSpecialTypeNone);
    EXPECT_EQ(ParseSpecialType("Door"), kSpecialTypeDoor);
    EXPECT_EQ(ParseSpecialType("Turret"), kSpecialTypeTurret);
    EXPECT_EQ(ParseSpecialType(""), kSpecialTypeNone);
}

} // namespace
} // namespace vek
