/*
 * Checks how idle actors are woken when combat finds them on a visible cell, and how the resulting
 * camera intros are grouped, ordered, timed and skipped. Most tests spawn pirates on an open ship,
 * lift the fog, run one alert pass by hand and then read the actors' flags and the intros left in
 * the world's sequence queue. Two tests go through a whole frame instead, so that the crew's own
 * sight lifts the fog. The last two queue intros directly and test when the one at the head ends.
 * The queue is shared state: it has to be empty before a pass, or counts and positions in it mean
 * nothing.
 */
#include "game/battle/actors/AlertSimulator.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EventDefinition.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceEnemyIntro.h"
#include "game/script/sequences/SequenceWait.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"

#include "../../../support/CaseNames.h"
#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Sixteen columns, 0 to 15, leave room for groups far enough apart to get separate intros; the
// highest column used below is 14.
constexpr int32_t kShipWidth = 16;
constexpr int32_t kStandingRow = 2;

class AlertSimulatorTest : public test::ActorSimulatorFixture
{
protected:
    void SetUp() override
    {
        ActorSimulatorFixture::SetUp();
        ship = &SpawnOpenShip(kShipWidth);
        session->SetGameState(GameState::Combat);
        // The battle's opening turn events, which would hold the queue's head.
        world->Sequences.clear();
    }

    AlertSimulator& Alerts() const { return Actors().GetAlertSimulator(); }
    // Seen by the crew, or back in the fog.
    void SetRevealed(iVector2 tile, bool revealed) const
    {
        ActorSimulatorFixture::SetRevealed(*ship, tile, revealed);
    }
    bool IsRevealed(iVector2 tile) const
    {
        const TileMapLayer& layer = *ship->layers[size_t(ship->foregroundLayerIndex)];
        // The cells belong to the ship, so the tile is first made relative to the ship's origin.
        // They are stored row by row: on a layer 16 cells wide, local (5, 2) is cell 5 + 2 * 16 =
        // 37. Nothing checks the bounds, so the tile must lie on the ship.
        const iVector2 local = tile - ship->GetTilePosition();
        return (layer.cells[size_t(local.x + local.y * layer.width)] & TileCell::kHoleOrNoFog) != 0;
    }
    // Lifts the fog from every column and from rows 0 to 2, so that where a test spawns its
    // pirates does not decide whether they wake.
    void RevealShip() const
    {
        for (int32_t x = 0; x < kShipWidth; ++x)
            for (int32_t y = 0; y <= kStandingRow; ++y)
                SetRevealed({x, y}, true);
    }
    Actor& SpawnPirate(int32_t column) { return SpawnAt("pirate_grunt", {column, kStandingRow}); }
    // Replaces the whole turn order with this one actor, selected at index 0. The order of the
    // intros is measured from it, so call this before the alert pass.
    void MakeCurrent(const Actor& actor) const
    {
        world->TurnActorIds = {actor.Id};
        world->SelectedTurnActor = 0;
    }
    // Picks the enemy intros out of the queue, in queue order, and passes over other kinds such as
    // conversations. The pointers belong to the queue and must not be used once it is cleared.
    std::vector<const SequenceEnemyIntro*> Intros() const
    {
        std::vector<const SequenceEnemyIntro*> intros;
        for (const SequencePtr& sequence : world->Sequences)
            if (const auto* intro = dynamic_cast<const SequenceEnemyIntro*>(sequence.get()))
                intros.push_back(intro);
        return intros;
    }
    // The columns of each intro's actors, each intro's sorted.
    std::vector<std::vector<int32_t>> IntroColumns() const
    {
        std::vector<std::vector<int32_t>> columns;
        for (const SequenceEnemyIntro* intro : Intros()) {
            std::vector<int32_t>& group = columns.emplace_back();
            // The lookup is dereferenced unchecked, so every actor of an intro must still be in
            // the registry.
            for (const uint32_t id : intro->ActorIds)
                group.push_back(world->Registry.FindActor(id)->GetTilePosition().x);
            // The order within a group is not under test, so it is sorted away; the order of the
            // groups is, and stays as queued.
            std::sort(group.begin(), group.end());
        }
        return columns;
    }
    // A copy of the actor's definition, changed, that only this actor uses.
    template <class Change> static void ChangeDefinition(Actor& actor, Change change)
    {
        // Actors hold their definition through a shared pointer. Writing to it in place would
        // change every other actor that holds the same one, so the change goes into a copy that
        // this actor is then pointed at.
        auto own = std::make_shared<ActorDefinition>(*actor.ActorDef);
        change(*own);
        actor.ActorDef = own;
    }

    // Set in SetUp and not owned here.
    TileMap* ship = nullptr;
};

// One row of the waking table: the fields up to offTheGraph set the scene, and the four from
// active on are what is expected after one pass. Rows are filled by position and most fields are
// bools, so a field added in the middle would shift the values after it without a compile error.
struct WakeCase
{
    const char* name;
    const char* definition;
    GameState state;
    bool revealed;
    bool startsActive;
    bool neverActivate;
    bool offTheGraph;
    bool active;
    bool introRegistered;
    bool enemiesAlerted;
    size_t intros;
};

class AlertWakeTest : public AlertSimulatorTest, public ::testing::WithParamInterface<WakeCase>
{
};

TEST_P(AlertWakeTest, OnlyAnIdleActorOnAVisibleNodeInCombatWakes)
{
    const WakeCase& c = GetParam();
    Actor& actor = SpawnAt(c.definition, {5, kStandingRow});
    // The actor must have a node to begin with. Otherwise the rows that expect it to stay idle
    // could pass for the wrong reason, and offTheGraph would change nothing.
    ASSERT_NE(actor.Node, nullptr);
    SetRevealed(actor.GetTilePosition(), c.revealed);
    actor.Active = c.startsActive;
    actor.NeverActivate = c.neverActivate;
    if (c.offTheGraph)
        actor.Node = nullptr;
    session->SetGameState(c.state);
    // Called directly, so no frame runs between the set-up and the pass to alter the fog or the
    // flags.
    Alerts().AlertActors();
    EXPECT_EQ(actor.Active, c.active);
    EXPECT_EQ(actor.IntroRegistered, c.introRegistered);
    EXPECT_EQ(world->ActorsAlerted, c.enemiesAlerted);
    EXPECT_EQ(Intros().size(), c.intros);
}

constexpr GameState kCombat = GameState::Combat;
// The first row is the one that wakes; the next five each change a single input of it and expect
// nothing to happen. The last two start awake: the enemy still raises the world's alert but gets
// no intro and is not registered for one, while the crew member does neither.
const WakeCase kWakeCases[] = {
    {"seen in combat", "pirate_grunt", kCombat, true, false, false, false, true, true, true, 1},
    {"seen while roaming", "pirate_grunt", GameState::Roaming, true, false, false, false, false, false, false,
     0},
    {"seen before the first battle", "pirate_grunt", GameState::Initial, true, false, false, false, false,
     false, false, 0},
    {"in the fog", "pirate_grunt", kCombat, false, false, false, false, false, false, false, 0},
    {"never activates", "pirate_grunt", kCombat, true, false, true, false, false, false, false, 0},
    {"off the walk graph", "pirate_grunt", kCombat, true, false, false, true, false, false, false, 0},
    {"an awake enemy only alerts", "pirate_grunt", kCombat, true, true, false, false, true, false, true, 0},
    {"an awake crew member does not alert", "crew_gunner", kCombat, true, true, false, false, true, false,
     false, 0},
};
// The row names go into the generated test names, which GoogleTest requires to be unique within a
// suite.
INSTANTIATE_TEST_SUITE_P(Actors, AlertWakeTest, ::testing::ValuesIn(kWakeCases),
                         test::CaseNames([](const WakeCase& c) { return c.name; }));

// No alert pass is called here; Frame() has to reach it. One frame after the crew member appears
// is enough, so the fog must already be lifted when the pass of that frame looks at the pirate's
// cell.
TEST_F(AlertSimulatorTest, ACrewMemberRevealingAnEnemysCellWakesItOnTheNextFrame)
{
    Actor& pirate = SpawnPirate(10);
    Frame();
    EXPECT_FALSE(pirate.Active) << "nobody of the crew sees the ship yet";
    EXPECT_TRUE(Intros().empty());
    // The crew sees from the middle of its box.
    GiveBox(SpawnAt("crew_gunner", {1, kStandingRow}));
    Frame();
    EXPECT_TRUE(pirate.Active);
    EXPECT_TRUE(world->ActorsAlerted);
    ASSERT_EQ(Intros().size(), 1u);
    EXPECT_EQ(Intros()[0]->ActorIds, std::vector<uint32_t>{pirate.Id});
}

// As the definitions ship: the crew member's own box, no box given by the test, and the pirate's own rig.
TEST_F(AlertSimulatorTest, ASampleCrewMemberSeesTheRoomItStandsInAndAnEnemyThereWakesAiming)
{
    Actor& pirate = SpawnPirate(6);
    Frame();
    ASSERT_FALSE(pirate.Active);
    const Actor& crew = SpawnAt("crew_gunner", {1, kStandingRow});
    Frame();
    EXPECT_TRUE(IsRevealed(crew.GetTilePosition())) << "the crew member sees the cell it stands in";
    EXPECT_TRUE(IsRevealed(pirate.GetTilePosition()));
    EXPECT_TRUE(pirate.Active);
    ASSERT_EQ(Intros().size(), 1u);
    ASSERT_TRUE(pirate.AnimationMachine);
    // Stepped by hand, so that a transition asked for by the waking has been taken before the
    // state's name is read.
    pirate.AnimationMachine->Step();
    EXPECT_EQ(pirate.GetAnimationStateName(), "aim") << "a sample pirate aims when it wakes";
}

// The first intro stays queued, so a second waking would show up as two intros.
TEST_F(AlertSimulatorTest, AnAwakeActorIsNotWokenAgainByALaterPass)
{
    RevealShip();
    SpawnPirate(10);
    Alerts().AlertActors();
    Alerts().AlertActors();
    EXPECT_EQ(Intros().size(), 1u);
}

// A rig that "aim" takes from idle into its aim state.
using MachineData = BehaviorMachineState::StateCreationData;

std::shared_ptr<MachineData> AimingMachine()
{
    auto state = [](const char* name, std::vector<Transition> transitions) {
        auto data = std::make_shared<MachineData>();
        data->name = name;
        data->transitions = std::move(transitions);
        return data;
    };
    auto root = state("alert_test", {});
    root->initialState = "idle";
    // The aim state has no way out, so once entered it is still there when the test looks.
    root->children = {state("idle", {{"aim", "aim", true}}), state("aim", {})};
    return root;
}

TEST_F(AlertSimulatorTest, AWokenActorAimsWhenItsDefinitionSaysSoUnlessItsOwnPropertyForbids)
{
    struct Case
    {
        const char* name;
        bool activateOnAlert;
        bool doNotActivate;
        bool aims;
    };
    const Case cases[] = {
        {"without the definition's word", false, false, false},
        {"with it", true, false, true},
        {"with it, but forbidden on the actor", true, true, false},
    };
    // The ship is revealed once for all cases. Each case then adds its own pirate, at columns 1, 7
    // and 13; those of earlier cases are already awake, so a pass wakes just the new one.
    RevealShip();
    const std::shared_ptr<MachineData> rig = AimingMachine();
    int32_t column = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& pirate = SpawnPirate(column);
        column += 6;
        pirate.AnimationMachine = std::make_shared<BehaviorMachine>(*rig, nullptr);
        ChangeDefinition(
            pirate, [&](ActorDefinition& definition) { definition.activateOnAlert = c.activateOnAlert; });
        if (c.doNotActivate)
            pirate.Properties.GetOrAdd("DoNotActivateOnAlert") = Variant(std::string("true"));
        // Cleared just before the pass, so that a true value afterwards can only have been set
        // since.
        pirate.RefreshAnimation = false;
        Alerts().AlertActors();
        pirate.AnimationMachine->Step();
        EXPECT_TRUE(pirate.Active);
        EXPECT_EQ(pirate.IsInAnimationState("aim") == 1, c.aims);
        EXPECT_EQ(pirate.RefreshAnimation, c.aims);
    }
}

struct OrderCase
{
    const char* name;
    std::vector<int32_t> pirateColumns;
    int32_t currentColumn;
    std::vector<std::vector<int32_t>> introColumns;
};

class AlertOrderTest : public AlertSimulatorTest, public ::testing::WithParamInterface<OrderCase>
{
};

// A cell is 120 units wide and the default separating distance across is 600. Pirates in columns 1
// and 2 are 120 units apart and share an intro; those in 2 and 9 are 840 apart and do not.
TEST_P(AlertOrderTest, GroupsNearTogetherAndTheGroupNearestTheCurrentActorComesLast)
{
    const OrderCase& c = GetParam();
    RevealShip();
    // The current actor is a crew member, who is the point distances are measured from and appears
    // in none of the expected intros.
    MakeCurrent(SpawnAt("crew_gunner", {c.currentColumn, kStandingRow}));
    for (const int32_t column : c.pirateColumns)
        SpawnPirate(column);
    Alerts().AlertActors();
    EXPECT_EQ(IntroColumns(), c.introColumns);
}

// The order is built from the back. In the third row the current actor is in column 6, so 8, two
// cells away, comes last. From 8, column 14 is six cells away and 0 is eight, so 14 goes before it
// and 0 is left for the front. Ranking by distance to the current actor alone would give 14, 0, 8.
const OrderCase kOrderCases[] = {
    {"the pair beside the current actor goes last", {1, 2, 9}, 0, {{9}, {1, 2}}},
    {"the lone one beside the current actor goes last", {1, 2, 9}, 11, {{1, 2}, {9}}},
    // Nearest to the current actor is 8; nearest to 8 is then 14, though 0 is nearer to the current actor.
    {"each next visit is the nearest to the one after it", {0, 8, 14}, 6, {{0}, {14}, {8}}},
    {"one group", {3, 4}, 14, {{3, 4}}},
};
INSTANTIATE_TEST_SUITE_P(Groups, AlertOrderTest, ::testing::ValuesIn(kOrderCases),
                         test::CaseNames([](const OrderCase& c) { return c.name; }));

TEST_F(AlertSimulatorTest, WithoutACurrentActorTheGroupsKeepTheOrderTheyWereMadeIn)
{
    RevealShip();
    // The gaps of 840 and 720 units are both above 600, so each pirate is a group of its own.
    for (const int32_t column : {1, 8, 14})
        SpawnPirate(column);
    std::vector<std::vector<int32_t>> madeOrder;
    // The expected order is read from the registry rather than taken from the spawn order, so the
    // test does not depend on how the registry walks its actors.
    world->Registry.Actors.ForEach(
        [&](const Actor& actor) { madeOrder.push_back({actor.GetTilePosition().x}); });
    Alerts().AlertActors();
    EXPECT_EQ(IntroColumns(), madeOrder);
}

TEST_F(AlertSimulatorTest, AnIntroLooksAtTheMeanFocusOfItsGroupAtTheEnemyIntroSpeed)
{
    RevealShip();
    const Actor& left = SpawnPirate(3);
    const Actor& right = SpawnPirate(5);
    Alerts().AlertActors();
    ASSERT_EQ(Intros().size(), 1u);
    const SequenceEnemyIntro& intro = *Intros()[0];
    const CameraSimulator& camera = simulator->GetCameraSimulator();
    // The two pirates are 240 units apart and share one intro, whose camera point is halfway
    // between their focus points, as the camera simulator gives them, not between their tiles.
    const fpVector2 mean = (camera.GetEntityFocusPoint(left) + camera.GetEntityFocusPoint(right)) * 0.5f;
    EXPECT_FLOAT_EQ(intro.CameraPoint.x, mean.x);
    EXPECT_FLOAT_EQ(intro.CameraPoint.y, mean.y);
    EXPECT_EQ(intro.CameraMode, 4);
    EXPECT_EQ(intro.Label, "enemy");
    EXPECT_EQ(intro.CameraSpeed, Constants::GetDefault().introCameraEnemySpeed);
}

// Actors share an intro only while their distance is below the limit: 240 across against a limit
// of 240 already splits the pair, and so does 0 up against a limit of 0, even though both stand on
// the same row.
TEST_F(AlertSimulatorTest, TheSeparateIntroDistancesComeFromTheSettings)
{
    struct Case
    {
        const char* name;
        const char* key;
        float value;
        size_t intros;
    };
    // Two actors two cells apart on one row: 240 units across, 0 up.
    const Case cases[] = {
        {"the defaults", nullptr, 0.0f, 1},
        {"closer across than the pair", "Camera.SeparateIntroDistanceX", 240.0f, 2},
        {"no height at all", "Camera.SeparateIntroDistanceY", 0.0f, 2},
    };
    SettingsHandler& settings = *SettingsHandler::Instance();
    EXPECT_EQ(settings.GetFloat("Camera.SeparateIntroDistanceX"), 600.0f);
    EXPECT_EQ(settings.GetFloat("Camera.SeparateIntroDistanceY"), 300.0f);
    RevealShip();
    int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read once, when the simulator is made.
        const float previous = c.key ? settings.GetFloat(c.key) : 0.0f;
        if (c.key) {
            ASSERT_TRUE(settings.Set(c.key, Variant(c.value)));
        }
        AlertSimulator alerts(*simulator, *world);
        // Put back as soon as the simulator has read it. The settings are a process-wide instance,
        // so a changed value would leak into the next case and into other tests.
        if (c.key)
            settings.Set(c.key, Variant(previous));
        // Drops the intros of the case before, which would otherwise be counted again. Its pirates
        // need no removal, as they are awake by now.
        world->Sequences.clear();
        SpawnPirate(column);
        SpawnPirate(column + 2);
        column += 5;
        alerts.AlertActors();
        EXPECT_EQ(Intros().size(), c.intros);
    }
}

TEST_F(AlertSimulatorTest, ANoIntroActorWakesAndRunsItsAlertTriggersButJoinsNoIntro)
{
    RevealShip();
    Actor& quiet = SpawnPirate(3);
    quiet.NoIntro = true;
    EventDefinition sound;
    sound.type = kEventPlaySound;
    sound.name1 = const_string_ref("alarm_siren");
    ChangeDefinition(quiet, [&](ActorDefinition& definition) {
        definition.onAlertConversation = const_string_ref("pirate_hail");
        definition.onAlertTriggers = {sound};
    });
    // One cell from the quiet pirate, close enough to share an intro with it, so its being alone
    // in the intro below comes from NoIntro and not from distance.
    const Actor& loud = SpawnPirate(4);
    Alerts().AlertActors();
    EXPECT_TRUE(quiet.Active);
    // Registered even though it is shown in no intro: the flag marks an actor the waking has dealt
    // with, not one the camera will visit.
    EXPECT_TRUE(quiet.IntroRegistered);
    // Just the quiet pirate's own copy of the definition carries the trigger, so exactly one
    // action is expected although two pirates wake.
    const std::vector<EventDefinition>& ran = simulator->GetEscalationSimulator().ranActions;
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].name1, sound.name1);
    // The conversation is queued before the intros.
    ASSERT_EQ(world->Sequences.size(), 2u);
    EXPECT_EQ(world->Sequences[0]->GetTypeName(), "conversation");
    ASSERT_EQ(Intros().size(), 1u);
    EXPECT_EQ(Intros()[0]->ActorIds, std::vector<uint32_t>{loud.Id});
}

// An intro ends once its elapsed time is greater than its linger time; at exactly that time it
// still runs. Which linger applies depends on whether another intro waits behind it. A skip, or
// having nobody to show, ends it at once, even with no time elapsed.
TEST_F(AlertSimulatorTest, TheLastIntroLingersLongerThanTheOnesBeforeIt)
{
    const Constants& constants = Constants::GetDefault();
    const float linger = constants.introCameraLingerTime;
    const float final = constants.introCameraLingerTimeFinal;
    // The third row sits between the two times, so the final linger must be longer than the other
    // by at least 0.01.
    ASSERT_LT(linger, final);
    struct Case
    {
        const char* name;
        size_t queued;
        float elapsed;
        bool skip;
        bool showsNobody;
        bool done;
    };
    const Case cases[] = {
        {"first of two, lingering", 2, linger, false, false, false},
        {"first of two, past its linger", 2, linger + 0.01f, false, false, true},
        {"the last, past the shorter linger", 1, linger + 0.01f, false, false, false},
        {"the last, lingering", 1, final, false, false, false},
        {"the last, past its linger", 1, final + 0.01f, false, false, true},
        {"skipped", 2, 0.0f, true, false, true},
        {"showing nobody", 2, 0.0f, false, true, true},
    };
    Actor& pirate = SpawnPirate(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->Sequences.clear();
        pirate.NoIntro = c.showsNobody;
        for (size_t i = 0; i < c.queued; ++i)
            simulator->GetSequenceSimulator().QueueEnemyIntro({pirate.Id}, {}, 4, "enemy", 1.0f);
        // The head is read again after Update, which marks the intro as done and leaves it in the
        // queue.
        Sequence& head = *world->Sequences.front();
        head.Elapsed = c.elapsed;
        head.Skip = c.skip;
        Alerts().Update();
        EXPECT_EQ(head.Done, c.done);
    }
}

TEST_F(AlertSimulatorTest, OnlyAnIntroAtTheHeadOfTheQueueIsSkippedOrEnded)
{
    const Actor& pirate = SpawnPirate(3);
    SequenceSimulator& sequences = simulator->GetSequenceSimulator();
    Sequence& wait = sequences.QueueWait(0, "hold", 1.0f);
    Sequence& intro = sequences.QueueEnemyIntro({pirate.Id}, {}, 4, "enemy", 1.0f);
    // The time is raised so that an intro at the head would be due to end; here, the wait in front
    // is what keeps it open.
    intro.Elapsed = 10.0f;
    Alerts().SkipEnemyIntro();
    Alerts().Update();
    EXPECT_FALSE(wait.Skip);
    EXPECT_FALSE(intro.Skip);
    EXPECT_FALSE(intro.Done);
    // A finished sequence in front no longer holds the intro back, though the test does not remove
    // it from the queue.
    wait.Done = true;
    // Back to zero, so that the intro can end by the skip alone and not by its time.
    intro.Elapsed = 0.0f;
    Alerts().SkipEnemyIntro();
    Alerts().Update();
    EXPECT_TRUE(intro.Done);
}

} // namespace
} // namespace vek
