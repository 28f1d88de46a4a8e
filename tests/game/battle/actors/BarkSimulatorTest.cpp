/*
 * Checks how actors come to speak short lines. An event method picks a bark type and asks for a
 * bark, which is accepted only if the actor is in sight, has lines for the type, wins the
 * probability draw and is not blocked by a waiting bark or a text still shown. An accepted bark
 * waits in PendingBarkType until BarkDelay runs out, then becomes a world text whose id is kept in
 * ShownBarkTextId. The tests read those three fields, and steer chance and timing through scoped
 * changes to the bark rows and fixed seeds.
 */
#include "game/battle/actors/BarkSimulator.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/actions/Action.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/BarkDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/world/entities/WorldText.h"

#include "../../../support/LogCapture.h"
#include "../../../support/ScopedRow.h"
#include "../../../support/SureBarks.h"
#include "../../../support/WorldTexts.h"
#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

class BarkSimulatorTest : public test::ActorSimulatorFixture
{
protected:
    void SetUp() override
    {
        ActorSimulatorFixture::SetUp();
        ship = &SpawnOpenShip(12);
    }
    BarkSimulator& Barks() { return Actors().GetBarkSimulator(); }
    // Every cell of the ship in sight of the player.
    void RevealShip() { test::RevealCells(*ship); }
    // A crew robot with 10 hit points on a cell in sight.
    Actor& Robot(iVector2 tile = {2, 2})
    {
        RevealShip();
        Actor& robot = SpawnAt("ava", tile);
        // The maximum in the definition and the actor's current value are both set to 10, because
        // the actor is already spawned when its definition changes. The damage cases count on
        // both.
        Redefine(robot, [](ActorDefinition& d) { d.hitPoints = 10; });
        robot.HitPoints = 10;
        return robot;
    }
    // Gives this actor a changed copy of its definition, so others sharing the old one are
    // unaffected. Both definition pointers are replaced, since leaving one behind would let the
    // two disagree.
    template <class Change> static void Redefine(Actor& actor, Change change)
    {
        auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
        change(*definition);
        actor.ActorDef = definition;
        actor.Definition = definition;
    }
    std::vector<std::string> SpokenLines() const
    {
        std::vector<std::string> lines;
        // Other world texts may be present, so only those made from the bark's own text definition
        // count, in the order they were spawned.
        for (const WorldText* text : test::WorldTextsInSpawnOrder(*world))
            if (text->definition->GetName().view() == "speak_bark")
                lines.push_back(text->text);
        return lines;
    }

    TileMap* ship = nullptr;
};

// The type follows from the hit points that would be left, with the damage passed in and the actor
// still at 10. A hit of 4 is light, 5 is already heavy, 9 leaves one point and is heavy too, and
// 10 or more is a death.
TEST_F(BarkSimulatorTest, AHitIsNoneLightHeavyOrDeathByWhatItLeaves)
{
    const test::ScopedSureBarks sure;
    // Rows that always bark and keep the bark pending.
    const auto sureRow = [](BarkDefinition& d) {
        d.probability = 1.0f;
        d.delay = 1.0f;
    };
    const test::ScopedRow<BarkDefinition> death("death", sureRow);
    const test::ScopedRow<BarkDefinition> heavy("damaged_heavy", sureRow);
    const test::ScopedRow<BarkDefinition> light("damaged_light", sureRow);
    struct Case
    {
        int32_t damage;
        const char* type;
    };
    // 10 hit points: a hit above trunc(10 * 0.4) = 4 is heavy.
    for (const Case& c : std::vector<Case>{{0, "damaged_none"},
                                           {4, "damaged_light"},
                                           {5, "damaged_heavy"},
                                           {9, "damaged_heavy"},
                                           {10, "death"},
                                           {12, "death"}}) {
        SCOPED_TRACE(c.damage);
        // A fresh robot for each case, as a bark still waiting from the case before could keep the
        // next one out.
        Actor& robot = Robot();
        // Lines are given for all four types, so a wrong choice shows up as the wrong name and not
        // as silence.
        test::GiveBarkLines(robot, {"damaged_none", "damaged_light", "damaged_heavy", "death"});
        Barks().BarkDamaged(robot, c.damage);
        EXPECT_EQ(robot.PendingBarkType, c.type);
    }
}

// Tests the two ends of the range over twenty seeds: probability 0 must never bark and 1 must bark
// whatever the draw gives. The robot gets no extra lines here, so its sample definition has to
// have some for this type.
TEST_F(BarkSimulatorTest, ProbabilityDecidesAgainstTheGlobalDraw)
{
    struct Case
    {
        float probability;
        bool barks;
    };
    for (const Case& c : std::vector<Case>{{0.0f, false}, {1.0f, true}}) {
        SCOPED_TRACE(c.probability);
        const test::ScopedRow<BarkDefinition> light("damaged_light", [&](BarkDefinition& d) {
            d.probability = c.probability;
            d.delay = 1.0f;
        });
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Random::InitGlobal(seed);
            Actor& robot = Robot();
            Barks().Bark(robot, "damaged_light");
            EXPECT_EQ(robot.PendingBarkType.empty(), !c.barks) << seed;
        }
    }
}

// The delay is followed through each step: 0.3 less an update of 0.1 leaves 0.2, which a second
// bark of equal priority must not reset. The death bark has priority 1 and starts over at 0.5, so
// an update of 0.6 is enough to have it said, and the replaced bark is not said at all.
TEST_F(BarkSimulatorTest, AHigherPriorityReplacesAWaitingBarkAnEqualOneIsDropped)
{
    const test::ScopedRow<BarkDefinition> light("damaged_light", [](BarkDefinition& d) {
        d.probability = 1.0f;
        d.delay = 0.3f;
        d.priority = 0;
    });
    const test::ScopedRow<BarkDefinition> death("death", [](BarkDefinition& d) {
        d.delay = 0.5f;
        d.priority = 1;
    });
    Actor& robot = Robot();
    Barks().Bark(robot, "damaged_light");
    EXPECT_EQ(robot.PendingBarkType, "damaged_light");
    Barks().Update(0.1f);
    Barks().Bark(robot, "damaged_light");
    EXPECT_FLOAT_EQ(robot.BarkDelay, 0.2f) << "the second one is dropped; the delay runs on";
    Barks().Bark(robot, "death");
    EXPECT_EQ(robot.PendingBarkType, "death");
    EXPECT_FLOAT_EQ(robot.BarkDelay, 0.5f) << "its own delay starts";
    Barks().Bark(robot, "damaged_light");
    EXPECT_EQ(robot.PendingBarkType, "death") << "a lower one does not replace it";
    Barks().Update(0.6f);
    EXPECT_EQ(SpokenLines(), (std::vector<std::string>{LocalizationHandler::LineOrKey("bark_robot_death")}));
    EXPECT_NE(robot.ShownBarkTextId, 0u);
}

TEST_F(BarkSimulatorTest, NoNewBarkWhileTheLastShownTextExists)
{
    const test::ScopedRow<BarkDefinition> death("death", [](BarkDefinition& d) { d.delay = 0.0f; });
    Actor& robot = Robot();
    Barks().Bark(robot, "death");
    ASSERT_EQ(SpokenLines().size(), 1u) << "no delay: said at once";
    const uint32_t shown = robot.ShownBarkTextId;
    ASSERT_TRUE(world->Registry.Contains(shown));
    // Cleared so that a waiting bark cannot be the reason for the refusal; only the text still on
    // screen is left to block the next one.
    robot.PendingBarkType.clear();
    Barks().Bark(robot, "death");
    EXPECT_EQ(SpokenLines().size(), 1u) << "the first text is still up";
    // The test leaves ShownBarkTextId alone, so it is the removal of the text that lets the actor
    // speak again. The count stays at one because the new text takes the place of the old.
    Entities().RemoveEntityById(shown, true, true);
    Barks().Bark(robot, "death");
    EXPECT_EQ(SpokenLines().size(), 1u) << "the new text";
    EXPECT_NE(robot.ShownBarkTextId, shown);
}

TEST_F(BarkSimulatorTest, AnActorInTheFogOrWithoutLinesNeverBarks)
{
    const test::ScopedSureBarks sure;
    // Spawned directly and not through Robot, which would reveal the ship. For the same reason the
    // hidden actor is checked before the mute one is made.
    Actor& hidden = SpawnAt("ava", {2, 2}); // the ship is not revealed
    Barks().BarkDamaged(hidden, 12);
    EXPECT_TRUE(hidden.PendingBarkType.empty());
    Actor& mute = Robot({4, 2});
    Barks().Bark(mute, "no_line_for_this");
    EXPECT_TRUE(mute.PendingBarkType.empty());
    // A refused bark must not leave a delay behind either.
    EXPECT_EQ(hidden.BarkDelay, 0.0f);
}

TEST_F(BarkSimulatorTest, ADeathReachesCrewWithinAThousandUnits)
{
    const test::ScopedSureBarks sure;
    Actor& victim = Robot({2, 2});
    test::GiveBarkLines(victim, {"death"});
    struct Case
    {
        float distance;
        bool hears;
    };
    std::vector<Actor*> listeners;
    const std::vector<Case> cases = {{1000.0f, true}, {1000.1f, false}};
    for (const Case& c : cases) {
        Actor& crew = Robot({3, 2});
        crew.Body.SetPosition(victim.Body.GetPosition() + fpVector2(c.distance, 0.0f));
        // Listeners answer with a type of their own, made of "death_" and the name of the victim's
        // definition. The joined string is a temporary that lives only until the end of this
        // statement.
        test::GiveBarkLines(crew, {("death_" + victim.ActorDef->GetName().str()).c_str()});
        world->CrewIds.push_back(crew.Id);
        listeners.push_back(&crew);
    }
    // Far above the victim's 10 hit points, so the hit counts as a death and is passed on to the
    // crew.
    Barks().BarkDamaged(victim, 100);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].distance);
        EXPECT_EQ(listeners[i]->PendingBarkType.empty(), !cases[i].hears);
    }
}

// Forty rounds make it practically certain that both taunt lines turn up. The test shows that each
// can be chosen and nothing else is; it does not measure how evenly they are spread.
TEST_F(BarkSimulatorTest, OneLineIsAlwaysSaidSeveralAreChosenUniformly)
{
    const test::ScopedSureBarks sure;
    std::set<std::string> said;
    for (int i = 0; i < 40; ++i) {
        Actor& robot = Robot();
        Redefine(robot, [](ActorDefinition& d) {
            d.barks[const_string_ref("taunt")] = {const_string_ref("bark_ouch"),
                                                  const_string_ref("bark_intruder")};
            d.barks[const_string_ref("single")] = {const_string_ref("bark_robot_guard")};
        });
        // The pending type is written by hand, which leaves out probability, delay and priority
        // and tests the choice of the line alone.
        robot.PendingBarkType = "taunt";
        Barks().ShowPendingBark(robot);
        said.insert(world->Registry.WorldTexts.Find(robot.ShownBarkTextId)->text);
        // The taunt's text is still up at this point. ShowPendingBark shows the next one all the
        // same, as the check for a text on screen belongs to asking for a bark and not to showing
        // it.
        robot.PendingBarkType = "single";
        Barks().ShowPendingBark(robot);
        EXPECT_EQ(world->Registry.WorldTexts.Find(robot.ShownBarkTextId)->text,
                  LocalizationHandler::LineOrKey("bark_robot_guard"));
        Entities().RemoveEntity(robot, true);
    }
    EXPECT_EQ(said, (std::set<std::string>{LocalizationHandler::LineOrKey("bark_ouch"),
                                           LocalizationHandler::LineOrKey("bark_intruder")}));
}

// The expected lines are the localization keys starting with "bark_", in table order, so the test
// follows the table when lines are added.
TEST_F(BarkSimulatorTest, TheLineTestShowsTheBarkLinesInTurnOverTheCurrentActorThenStops)
{
    Actor& robot = Robot();
    world->TurnActorIds = {robot.Id};
    world->SelectedTurnActor = 0;
    std::vector<std::string> expected;
    for (const const_string_ref id : LocalizationHandler::Instance()->GetLineKeys())
        if (id.view().starts_with("bark_"))
            expected.push_back(LocalizationHandler::LineOrKey(id));
    // With an empty list the final comparison would pass without a single line having been shown.
    ASSERT_FALSE(expected.empty());
    // The switch is static and so shared by all bark simulators. It has to be turned off again
    // below, or the line test would run on into later tests.
    BarkSimulator::SetLineTests(true, false);
    std::vector<std::string> shown;
    // The three extra rounds prove that the run stops after the last line; if it started over,
    // shown would be longer than expected.
    for (size_t i = 0; i < expected.size() + 3; ++i) {
        // Ten steps of 0.1 give each round one second, in which the next line must appear.
        for (int frame = 0; frame < 10; ++frame) {
            Barks().Update(0.1f);
            simulator->GetWorldTextSimulator().Update(UpdateInfo{0.1f, 0.0, false});
        }
        EXPECT_LE(test::WorldTextLines(*world).size(), 1u) << "one line at a time, while the last is up";
        if (const WorldText* text = world->Registry.WorldTexts.Find(robot.ShownBarkTextId)) {
            shown.push_back(text->text);
            // The text is removed by hand instead of waiting for it to expire. Setting the id to 0
            // keeps the next round from finding it and recording the same line twice.
            Entities().RemoveEntityById(robot.ShownBarkTextId, true, true);
            robot.ShownBarkTextId = 0;
        }
    }
    BarkSimulator::SetLineTests(false, false);
    EXPECT_EQ(shown, expected) << "in the table's order, once through";
}

// Some types are fixed names, others are put together: "order_" with the actor's AiOrder,
// "modifier_" with the name passed in, and "selected_" or "performed_" with the current action,
// here guard. The robot has lines for every type listed, so silence in the empty cases can only
// come from the encounter.
TEST_F(BarkSimulatorTest, EachEventBarksItsOwnType)
{
    const test::ScopedSureBarks sure;
    // Probability 1 and a delay of one second keep this bark waiting, so that its type can still
    // be read after the event.
    const test::ScopedRow<BarkDefinition> guard("performed_guard", [](BarkDefinition& d) {
        d.probability = 1.0f;
        d.delay = 1.0f;
    });
    // Mission start needs an encounter that does not switch the opening bark off. This one does,
    // and stands for the second silent case; the first has no encounter at all.
    auto quiet = std::make_shared<EncounterDefinition>();
    quiet->disableStartBark = true;
    struct Case
    {
        const char* type; // empty: no bark
        std::function<void(BarkSimulator&, Actor&)> event;
    };
    const std::vector<Case> cases = {
        {"lose_hat", [](BarkSimulator& b, Actor& a) { b.BarkLoseHat(a); }},
        {"dodged", [](BarkSimulator& b, Actor& a) { b.BarkDodged(a); }},
        {"charging", [](BarkSimulator& b, Actor& a) { b.BarkCharging(a); }},
        {"recruited_yes", [](BarkSimulator& b, Actor& a) { b.BarkRecruited(a, true); }},
        {"recruited_no", [](BarkSimulator& b, Actor& a) { b.BarkRecruited(a, false); }},
        {"selected_guard", [](BarkSimulator& b, Actor& a) { b.BarkSelected(a); }},
        {"performed_guard", [](BarkSimulator& b, Actor& a) { b.BarkPerformed(a); }},
        {"order_Flee",
         [](BarkSimulator& b, Actor& a) {
             a.AiOrder = const_string_ref("Flee");
             b.BarkOrder(a);
         }},
        {"modifier_taunt", [](BarkSimulator& b, Actor& a) { b.BarkModifier(a, "taunt"); }},
        {"evac", [](BarkSimulator& b, Actor&) { b.BarkEvac(); }},
        {"mission_start",
         [this](BarkSimulator& b, Actor&) {
             world->CurrentEncounter = std::make_shared<EncounterDefinition>();
             b.BarkMissionStart();
         }},
        {"", [this](BarkSimulator& b, Actor&) { b.BarkMissionStart(); }}, // no encounter
        {"",
         [this, quiet](BarkSimulator& b, Actor&) {
             world->CurrentEncounter = quiet;
             b.BarkMissionStart();
         }},
    };
    const auto guardAction = ActionDefinition::GetTable().Find("guard");
    ASSERT_TRUE(guardAction);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Some events set an encounter, which would otherwise carry over and make the case without
        // one speak.
        world->CurrentEncounter.reset();
        Actor& robot = Robot();
        // The evacuation and mission start events name no actor. With the robot as the only party
        // member, their bark can fall on nobody else.
        world->Party = {robot.Id};
        test::GiveBarkLines(robot, {"lose_hat", "dodged", "charging", "recruited_yes", "recruited_no",
                                    "selected_guard", "performed_guard", "order_Flee", "modifier_taunt",
                                    "evac", "mission_start"});
        robot.CurrentAction = ActionPtr(new Action(guardAction));
        c.event(Barks(), robot);
        EXPECT_EQ(robot.PendingBarkType, c.type);
        Entities().RemoveEntity(robot, true);
        // The removal is carried out at once, so the robot of this case is gone before the next
        // one is spawned on the same tile.
        Entities().FlushPendingRemovals();
    }
}

// With the default probability of 0.5 a single try could fail, so up to ten seeds are tried and
// the loop ends at the first bark. Each try uses a new robot, and the delay is checked only on the
// one that barked.
TEST_F(BarkSimulatorTest, ABarkTypeWithoutARowTakesTheDefaults)
{
    const BarkDefinition& defaults = BarkSimulator::GetDefaultDefinition();
    EXPECT_FLOAT_EQ(defaults.probability, 0.5f);
    EXPECT_FLOAT_EQ(defaults.delay, 0.2f);
    EXPECT_EQ(defaults.priority, 0);
    const test::LogCapture log;
    bool barked = false;
    for (uint32_t seed = 1; seed <= 10 && !barked; ++seed) {
        Random::InitGlobal(seed);
        Actor& robot = Robot();
        test::GiveBarkLines(robot, {"rowless"});
        Barks().Bark(robot, "rowless");
        barked = !robot.PendingBarkType.empty();
        if (barked)
            EXPECT_FLOAT_EQ(robot.BarkDelay, 0.2f);
    }
    EXPECT_TRUE(barked);
    const std::vector<std::string> lines = log.Lines();
    // Exactly one log line may mention the type, however many tries it took, so the notice about
    // the absent row is not repeated on each call.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("'rowless'") != std::string::npos; }),
        1);
}

} // namespace
} // namespace vek
