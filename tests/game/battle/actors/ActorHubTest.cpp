/*
 * Tests the per-frame update of a battle's actors: turn steps, cover, melee facing, queued effects
 * and teleports, loadouts and the debug buttons. Step calls that one update and nothing else, so
 * the tests set a sequence's clock by hand and update the camera themselves. A test sets fields on
 * actors or queues a sequence, steps, then reads the world, the sequence queue and the session's
 * sound requests. The debug flags outlive a single fixture, so they are cleared both before and
 * after each test.
 */
#include "engine/foundation/math/fpRect.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/script/sequences/SequenceTeleport.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/session/campaign/ItemCollection.h"
#include "game/session/campaign/Persistent.h"

#include "../../../support/WalkTiles.h"
#include "../../../support/WorldTexts.h"
#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class ActorHubTest : public test::ActorSimulatorFixture
{
protected:
    void SetUp() override
    {
        ActorSimulatorFixture::SetUp();
        SpawnOpenShip(20);
        ActorSimulator::GetDebugFlags() = {};
    }
    void TearDown() override
    {
        ActorSimulator::GetDebugFlags() = {};
        ActorSimulatorFixture::TearDown();
    }

    void Step(float dt = 1.0f / 60.0f)
    {
        // The time runs on across steps, as the update is given both the frame's length and the
        // time so far.
        m_time += dt;
        Actors().Update(UpdateInfo{dt, m_time, false});
    }
    size_t SoundsNamed(const char* cue) const
    {
        // Counts what has been asked for since the list was last cleared, so a loop that counts
        // anew in each case must clear soundRequests itself.
        size_t count = 0;
        for (const auto& request : session->soundRequests)
            count += request.cue == const_string_ref(cue) ? 1 : 0;
        return count;
    }
    // A copy of its definition, changed, as the actor's own.
    template <class Change> static void Redefine(Actor& actor, Change change)
    {
        // The copy leaves the shared definition, and other actors made from it, as they were. Both
        // pointers must move to it, or the actor would answer from two different definitions.
        auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
        change(*definition);
        actor.ActorDef = definition;
        actor.Definition = definition;
    }
    static void Done(Actor& actor)
    {
        // Both are emptied, so that the actor counts as done and its turn can pass on.
        actor.ActionsLeft = 0;
        actor.WalkDistanceLeft = 0.0f;
    }
};

TEST_F(ActorHubTest, OnlyAHeadThatPlaysBesideTheActorsLetsThemActAndAdvanceTheTurn)
{
    Combat();
    Actor& grunt = SpawnAt("pirate_grunt", {3, 2});
    // A finished actor makes the third check possible: an update that may run then also asks for
    // the next actor.
    Done(grunt);
    MakeCurrent({&grunt});
    SequenceSimulator& sequences = simulator->GetSequenceSimulator();
    struct Case
    {
        const char* name;
        std::function<void()> queueHead; // null: an empty queue
        bool runs;
    };
    const std::vector<Case> cases = {
        {"nothing queued", nullptr, true},
        {"a shot in flight", [&] { sequences.QueueProjectile(); }, true},
        {"a hit point change", [&] { sequences.QueueActorEffectDefault(grunt, ""); }, true},
        {"a wait", [&] { sequences.QueueWait(grunt.Id, "", 1.0f); }, false},
        {"a new round", [&] { sequences.QueueTurnEvent(SequenceTurn::kRoundStart, ""); }, false},
    };
    KnownTargetsSimulator& minds = Actors().GetKnownTargetsSimulator();
    ActorActionSimulator& actions = Actors().GetActionSimulator();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the request for the next actor that the previous case may have left in the
        // queue.
        world->Sequences.clear();
        if (c.queueHead)
            c.queueHead();
        // The counters run on through the cases, so each case is judged by the difference.
        const int aiSteps = minds.GetAIStepCount();
        const int actionUpdates = actions.GetUpdateCount();
        Step();
        EXPECT_EQ(minds.GetAIStepCount() - aiSteps, c.runs ? 1 : 0) << "the enemy's turn step";
        EXPECT_EQ(actions.GetUpdateCount() - actionUpdates, c.runs ? 1 : 0);
        // The new round is queued as a turn event too, but ActorRequests does not count it, hence
        // 0 there.
        EXPECT_EQ(ActorRequests().size(), c.runs ? 1u : 0u) << "the turn advance";
    }
}

TEST_F(ActorHubTest, InCombatWithoutACurrentActorEveryFrameAsksOnceForTheNext)
{
    Combat();
    for (int frame = 0; frame < 3; ++frame)
        Step();
    const std::vector<const SequenceTurn*> requests = ActorRequests();
    ASSERT_EQ(requests.size(), 1u) << "a pending request is not asked again";
    EXPECT_EQ(requests[0]->Step, 1);
    EXPECT_EQ(requests[0]->Label, "next actor delta");
    UserInput input;
    input.GetAction("next_character").flags = kActionPressed;
    EXPECT_FALSE(Actors().HandleInput(input));
}

TEST_F(ActorHubTest, OutsideCombatInABarTheLeaderIsSelectedAgain)
{
    session->SetGameState(GameState::Roaming);
    Actor& ava = SpawnAt("ava", {2, 2});
    Actor& bosun = SpawnAt("bosun", {4, 2});
    world->LeaderActorId = ava.Id;
    auto bar = std::make_shared<EncounterDefinition>();
    bar->missionType = EncounterKind::Bar;
    auto boarding = std::make_shared<EncounterDefinition>();
    boarding->missionType = EncounterKind::Zarpo;
    struct Case
    {
        const char* name;
        std::shared_ptr<const EncounterDefinition> encounter;
        bool reselected;
    };
    const std::vector<Case> cases = {
        {"no encounter", nullptr, true},
        {"a bar", bar, true},
        {"a boarding", boarding, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No encounter at all is treated like a bar; in a boarding the turn stays with bosun.
        world->CurrentEncounter = c.encounter;
        // Party and current actor are put back for each case, as a reselection cuts the party down
        // to one and takes the turn from bosun.
        world->Party = {ava.Id, bosun.Id};
        MakeCurrent({&bosun});
        Step();
        const uint32_t current = c.reselected ? ava.Id : bosun.Id;
        EXPECT_EQ(world->TurnActorIds, std::vector<uint32_t>{current});
        EXPECT_EQ(world->SelectedTurnActor, 0);
        EXPECT_EQ(world->Party.size(), c.reselected ? 1u : 2u);
    }
}

TEST_F(ActorHubTest, SelectionKeysOfThePlayersTurnQueueTheChangeWithASound)
{
    Combat();
    Actor& ava = SpawnAt("ava", {2, 2});
    Actor& bosun = SpawnAt("bosun", {4, 2});
    Actor& marlow = SpawnAt("marlow", {6, 2});
    Actor& fourth = SpawnAt("bosun", {8, 2});
    // bosun can act, marlow is done and the fourth still has some walk. The keys count places from
    // 1, so select_character_2 is bosun and select_character_4 is the fourth.
    bosun.ActionsLeft = 1;
    Done(marlow);
    fourth.WalkDistanceLeft = 2.0f;
    struct Case
    {
        const char* name;
        // Several keys may go down in one frame. The last case presses 3 and 4: 3 is marlow, who
        // is done, and that ends the search, so 4 is not taken although that actor could still
        // move.
        std::vector<const char*> pressed;
        bool queued;
        uint32_t actorId; // 0: a step through the list
        int32_t step;
    };
    const std::vector<Case> cases = {
        {"next", {"next_character"}, true, 0, 1},
        {"previous", {"prev_character"}, true, 0, -1},
        {"an actor with moves", {"select_character_2"}, true, bosun.Id, 0},
        {"the last, with moves", {"select_character_4"}, true, fourth.Id, 0},
        {"a done actor ends the search", {"select_character_3", "select_character_4"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->Sequences.clear();
        session->soundRequests.clear();
        MakeCurrent({&ava, &bosun, &marlow, &fourth});
        UserInput input;
        for (const char* key : c.pressed)
            input.GetAction(key).flags = kActionPressed;
        EXPECT_FALSE(Actors().HandleInput(input)) << "never consumed";
        const std::vector<const SequenceTurn*> requests = ActorRequests();
        ASSERT_EQ(requests.size(), c.queued ? 1u : 0u);
        EXPECT_EQ(SoundsNamed("menu_ok"), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(requests[0]->ActorId, c.actorId);
            EXPECT_EQ(requests[0]->Step, c.step);
        }
    }
}

TEST_F(ActorHubTest, ARigHoldingItsShotPutsOffCoverUntilItEnds)
{
    Combat();
    Actor& ava = SpawnAt("ava", {3, 2});
    // Given as x, y, width and height. Both boxes end at the same level, -100 + 100 = 0 and -60 +
    // 60 = 0, so crouching only lowers the top by 40.
    const fpRect standing{-30.0f, -100.0f, 60.0f, 100.0f};
    const fpRect crouched{-30.0f, -60.0f, 60.0f, 60.0f};
    Redefine(ava, [&](ActorDefinition& d) {
        d.canTakeCover = true;
        d.collisionBox = standing;
        d.inCoverCollisionBox = crouched;
        d.enterCoverSound = const_string_ref("cover_enter");
        d.leaveCoverSound = const_string_ref("cover_leave");
    });
    // The actor gets a copy of the machine, so its state is its own. One step brings it to Fire,
    // the state in which the shot is held.
    ava.AnimationMachine =
        std::make_shared<BehaviorMachine>(*GetAnimationMachines().at("gunner_pose"), nullptr);
    ava.AnimationMachine->Step();
    ASSERT_EQ(ava.GetAnimationStateName(), "Fire");
    // RefreshAnimation asks for cover to be settled again. While the rig fires the request is kept
    // rather than dropped, so the crouch is not lost.
    ava.GuardCrouch = true;
    ava.RefreshAnimation = true;
    Step();
    EXPECT_TRUE(ava.RefreshAnimation) << "kept while the rig fires";
    EXPECT_FALSE(ava.InCover);

    // The trigger takes effect at the machine's next step, which the test makes itself.
    ava.RaiseAnimationTrigger("done");
    ava.AnimationMachine->Step();
    ASSERT_EQ(ava.GetAnimationStateName(), "Idle");
    Step();
    EXPECT_FALSE(ava.RefreshAnimation);
    EXPECT_TRUE(ava.InCover) << "a guard crouch is cover";
    EXPECT_EQ(SoundsNamed("cover_enter"), 1u);
    EXPECT_EQ(ava.Body.BoxOrigin, fpVector2(crouched.x, crouched.y));
    EXPECT_EQ(ava.Body.BoxSize, fpVector2(crouched.width, crouched.height));

    // Leaving goes the same way back: another request, the other sound and the standing box.
    ava.GuardCrouch = false;
    ava.RefreshAnimation = true;
    Step();
    EXPECT_FALSE(ava.InCover);
    EXPECT_EQ(SoundsNamed("cover_leave"), 1u);
    EXPECT_EQ(ava.Body.BoxSize, fpVector2(standing.width, standing.height));
}

TEST_F(ActorHubTest, AnActorWithEnemiesOnOneSideOnlyTurnsToThemUnlessItPunches)
{
    Combat();
    struct Case
    {
        const char* name;
        // Tiles around the actor at {2, 1}. Diagonal neighbours are melee targets, one straight
        // above is not. With {3, 2} and {1, 0} there is a target on each side and none to prefer,
        // so the facing stays.
        std::vector<iVector2> enemies;
        bool punching;
        float facing; // from -1
        size_t targets;
    };
    const std::vector<Case> cases = {
        {"one on the right", {{3, 1}}, false, 1.0f, 1},
        {"below right and above left", {{3, 2}, {1, 0}}, false, -1.0f, 2},
        {"one on the right while punching", {{3, 1}}, true, -1.0f, 1},
        {"one straight above", {{2, 0}}, false, -1.0f, 0},
    };
    // Each case four columns further right, so that none sees another's actors.
    int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const iVector2 offset{column, 0};
        column += 4;
        Actor& ava = SpawnAt("ava", iVector2{2, 1} + offset);
        // The melee action is granted in each case, but only the punching one makes it current.
        // That keeps the facing, while the target is still listed.
        const ActionPtr melee =
            Actors().GetActionSimulator().GrantDefaultAction(ava, const_string_ref("melee"));
        ASSERT_NE(melee, nullptr);
        if (c.punching)
            ava.CurrentAction = melee;
        for (const iVector2 tile : c.enemies)
            SpawnAt("pirate_grunt", tile + offset);
        // Facing left to begin with, so that a turn to the right can be told from no turn.
        ava.Facing.x = -1.0f;
        ava.RefreshAnimation = true;
        Step();
        EXPECT_EQ(ava.Facing.x, c.facing);
        EXPECT_EQ(ava.MeleeTargets.size(), c.targets);
    }
}

TEST_F(ActorHubTest, AnActorEffectMendsUpToTheMaximumOrDeliversAHit)
{
    struct Case
    {
        const char* name;
        // From 3 of 10 hit points, +5 gives 8, +9 would give 12 and stops at 10, and -4 stops at
        // 0. The text names the full change, +9, and not the 7 gained; a hit or no change adds no
        // number.
        int32_t change;
        int32_t hitPoints;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"mended", 5, 8, "+5 patched up"},
        {"capped", 9, 10, "+9 patched up"},
        {"a hit, through the hit rules", -4, 0, "patched up"},
        {"no change", 0, 3, "patched up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->Sequences.clear();
        Actor& ava = SpawnAt("ava", {2, 2});
        Redefine(ava, [](ActorDefinition& d) { d.hitPoints = 10; });
        ava.HitPoints = 3;
        SequenceActorEffect& effect = simulator->GetSequenceSimulator().QueueActorEffectDefault(ava, "");
        effect.HitPointChange = c.change;
        effect.Text = "patched up";
        effect.WorldText = const_string_ref("modifier_positive");
        Step();
        EXPECT_EQ(effect.State, 0) << "waits until it has started";
        effect.Elapsed = 0.01f;
        // Counted right before the step, as lines from earlier cases may still be up.
        const size_t texts = test::WorldTextLines(*world).size();
        Step();
        EXPECT_EQ(effect.State, 1);
        EXPECT_EQ(ava.HitPoints, c.hitPoints);
        const std::vector<std::string> spawned = test::WorldTextLines(*world);
        // A hit shows its damage before the effect's text.
        ASSERT_EQ(spawned.size(), texts + (c.change < 0 ? 2 : 1));
        EXPECT_EQ(spawned.back(), c.text);
        // Well past the effect's end, so that only a tutorial could still hold it.
        effect.Elapsed = 100.0f;
        Step();
        EXPECT_TRUE(effect.Done) << "no tutorial to wait for";
    }
}

TEST_F(ActorHubTest, AnActorEffectWithATutorialHoldsTheBattleUntilThePopupCloses)
{
    Actor& ava = SpawnAt("ava", {2, 2});
    SequenceActorEffect& effect = simulator->GetSequenceSimulator().QueueActorEffectDefault(ava, "");
    effect.Tutorial = "aiming";
    // The effect begins as already applied and run out, so that the tutorial is all that is left
    // of it.
    effect.State = 1;
    effect.Elapsed = 100.0f;
    // The open popup holds the step; the camera, which writes the time scale, stops the battle for it.
    CameraSimulator& camera = simulator->GetCameraSimulator();
    Step();
    ASSERT_NE(effect.TutorialPopup, nullptr);
    // Step leaves the camera out, so a change of the time scale shows only after this call.
    camera.Update(UpdateInfo{});
    EXPECT_EQ(session->timeScale, 0.0f);
    Step();
    EXPECT_FALSE(effect.Done);
    effect.TutorialPopup->Close();
    Step();
    EXPECT_TRUE(effect.Done);
    camera.Update(UpdateInfo{});
    EXPECT_EQ(session->timeScale, 1.0f);
}

TEST_F(ActorHubTest, ATeleportWithoutAPlaceToStandLeavesTheActorAndStillPlaysOut)
{
    Actor& ava = SpawnAt("ava", {2, 2});
    ASSERT_NE(ava.Node, nullptr);
    const GraphNode* node = ava.Node;
    // The standing point of its node, where the walk rules keep it.
    const fpVector2 position = ava.TileToWorld(node->worldTile);
    // {40, 40} lies off the ship, so there is no node to arrive at.
    SequenceTeleport& teleport = simulator->GetSequenceSimulator().QueueTeleport(ava, {40, 40}, {}, {}, {});
    const std::vector<int32_t> phases = {SequenceTeleport::kVanish, SequenceTeleport::kFadeOut,
                                         SequenceTeleport::kAppear, SequenceTeleport::kLinger};
    for (const int32_t phase : phases) {
        // A step with the clock run out moves on by one phase and no more, however far past the
        // end the clock is; four steps finish the teleport.
        ASSERT_EQ(teleport.Phase, phase);
        EXPECT_FALSE(teleport.Done);
        teleport.Elapsed = 100.0f;
        Step(1.0f);
    }
    EXPECT_TRUE(teleport.Done);
    // Nothing of the failed arrival remains: the same node, the place where it stood, and no fade
    // left on.
    EXPECT_EQ(ava.Node, node);
    EXPECT_NEAR(ava.Body.GetPosition().x, position.x, 0.01f);
    EXPECT_NEAR(ava.Body.GetPosition().y, position.y, 0.01f);
    EXPECT_FALSE(ava.FadingOut);
}

TEST_F(ActorHubTest, ThePointerPansTheCameraUnlessTheCurrentActorHoldsALockedAim)
{
    Combat();
    Actor& ava = SpawnAt("ava", {2, 2});
    MakeCurrent({&ava});
    struct Case
    {
        bool aiming;
        bool locked;
        bool pans;
    };
    // Aiming and AimLocked both have to be set to stop the panning; a lock without an aim does
    // not.
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{true, true, false},
                         Case{false, true, true}}) {
        ava.Aiming = c.aiming;
        ava.AimLocked = c.locked;
        Step();
        EXPECT_EQ(simulator->GetCameraSimulator().IsPanEnabled(), c.pans) << c.aiming << c.locked;
    }
}

TEST_F(ActorHubTest, NoClipHoldsThePlayersActorAtTheViewsMiddleUntilItCanStandAgain)
{
    Combat();
    Actor& ava = SpawnAt("ava", {2, 2});
    ava.ActionsLeft = 1; // its turn goes on
    MakeCurrent({&ava});
    ActorSimulator::DebugFlags& debug = ActorSimulator::GetDebugFlags();
    const fpRect aboard(600.0f, 90.0f, 240.0f, 120.0f); // its middle (720, 150) is on tile (6, 2)
    const fpRect adrift(6000.0f, 6000.0f, 240.0f, 120.0f);
    // A walk to be broken off: the update must drop its steps, as it now places the actor itself.
    test::SetWalkTiles(ava, {{5, 2}});
    world->ViewRect = aboard;
    debug.noClip = true;
    Step();
    EXPECT_TRUE(debug.noClipActive);
    EXPECT_TRUE(world->View.Panned);
    EXPECT_FALSE(ava.HasWalkSteps());
    EXPECT_NEAR(ava.Body.GetPosition().x, 720.0f, 0.01f);
    EXPECT_NEAR(ava.Body.GetPosition().y, 150.0f, 0.01f);

    // A plan made while it was held is dropped once it is let go.
    AIController& planner = simulator->GetActorSimulator().GetKnownTargetsSimulator().GetController();
    planner.Decide(ava, std::numeric_limits<int32_t>::max());
    // A real choice is needed first, or the -1 at the end would prove nothing.
    ASSERT_GE(planner.GetChosen(), 0);
    world->ViewRect = adrift;
    Step();
    // Clearing the flag only asks to be let go. With the view's middle at x 6000 + 120 = 6120
    // there is no tile to stand on, so the update sets the flag again.
    debug.noClip = false;
    Step();
    EXPECT_TRUE(debug.noClip) << "off the ships it cannot stand: it stays free";
    EXPECT_TRUE(debug.noClipActive);
    EXPECT_NEAR(ava.Body.GetPosition().x, 6120.0f, 0.01f);
    EXPECT_GE(planner.GetChosen(), 0) << "still held";

    world->ViewRect = aboard;
    // This step, with the actor still held, carries it back to (720, 150); only then can letting
    // go find tile (6, 2).
    Step();
    debug.noClip = false;
    Step();
    EXPECT_FALSE(debug.noClipActive);
    ASSERT_NE(ava.Node, nullptr);
    EXPECT_EQ(ava.Node->worldTile, iVector2(6, 2));
    EXPECT_EQ(planner.GetChosen(), -1);
    EXPECT_TRUE(planner.GetOrders().empty());
}

// After the loadout menu changed the campaign's loadouts, the next frame arms each crew member with its
// loadout's weapon, or its own when the loadout names none the weapon table knows, and puts on its hat.
TEST_F(ActorHubTest, ChangedLoadoutsArmTheCrewOnTheNextFrame)
{
    struct Case
    {
        const char* name;
        const char* weapon; // null: an empty slot
        const char* armed;
    };
    const std::vector<Case> cases = {
        {"a known weapon", "burst_rifle", "burst_rifle"},
        {"a name the weapon table lacks", "no_such_gun", "pistol"},
        {"an empty slot", nullptr, "pistol"},
    };
    ItemCollection& items = session->GetPersistent().Items;
    items.AddName(items.Crew, "ava");
    Actor& ava = SpawnAt("ava", {2, 2});
    // Two of the cases fall back on this weapon from the definition.
    ASSERT_EQ(ava.ActorDef->weapon.view(), "pistol");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loadout& loadout = *items.FindOrAddLoadout("ava");
        // An id of 0 is an empty slot. The unknown name is added to the inventory all the same, so
        // its loadout names a weapon, only not one the weapon table has.
        loadout.Weapon = c.weapon ? items.AddName(items.Inventory, c.weapon) : 0;
        loadout.Hat = items.AddName(items.Hats, "golden_bowler");
        // None of the expected weapons, so both a change and the lack of one can be seen.
        ava.Weapon = const_string_ref("rail_rifle");
        world->LoadoutsChanged = true;
        Step();
        EXPECT_EQ(ava.Weapon.view(), c.armed);
        EXPECT_EQ(ava.Hat.view(), "golden_bowler");
        EXPECT_FALSE(world->LoadoutsChanged) << "read once";
        ava.Weapon = const_string_ref("rail_rifle");
        Step();
        EXPECT_EQ(ava.Weapon.view(), "rail_rifle") << "nothing changed since";
    }
}

// Each crew member's hat goes into its loadout by the hat's id in the campaign's hats; one the campaign does
// not own leaves the slot empty.
TEST_F(ActorHubTest, TheCrewsHatsAreStoredInTheirLoadouts)
{
    ItemCollection& items = session->GetPersistent().Items;
    items.AddName(items.Crew, "ava");
    items.AddName(items.Crew, "bosun");
    const uint32_t bandana = items.AddName(items.Hats, "bandana");
    const uint32_t bowler = items.AddName(items.Hats, "bowler");
    Actor& ava = SpawnAt("ava", {2, 2});
    Actor& bosun = SpawnAt("bosun", {4, 2});
    world->CrewIds = {ava.Id, bosun.Id};
    // Both start with a hat that neither of them wears, so the store must overwrite one slot and
    // empty the other.
    items.FindOrAddLoadout("ava")->Hat = bowler;
    items.FindOrAddLoadout("bosun")->Hat = bowler;
    ava.Hat = const_string_ref("bandana");
    bosun.Hat = const_string_ref("golden_bowler");
    Actors().StoreCrewHats();
    EXPECT_EQ(items.FindLoadout("ava")->Hat, bandana);
    EXPECT_EQ(items.FindLoadout("bosun")->Hat, 0u) << "a hat the campaign does not own";
}

TEST_F(ActorHubTest, TheDebugButtonsRefillOrHurtTheCurrentActorOnce)
{
    struct Case
    {
        const char* name;
        bool refill;
        bool current;
        // From 3, a refill goes up to the definition's 6 and damage takes one point. Without a
        // current actor the button is still used up, but changes nothing.
        int32_t hitPoints;
    };
    const std::vector<Case> cases = {
        {"refill", true, true, 6},
        {"damage", false, true, 2},
        {"refill without a current actor", true, false, 3},
        {"damage without a current actor", false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& ava = SpawnAt("ava", {2, 2});
        ASSERT_EQ(ava.ActorDef->hitPoints, 6);
        ava.HitPoints = 3;
        // A refill empties these as well as restoring the hit points; damage leaves them alone.
        ava.Cooldowns[1] = 2;
        ava.Uses[1] = 1;
        ava.ExpiredCooldowns = {1};
        MakeCurrent({&ava}, c.current ? 0 : -1);
        ActorSimulator::DebugFlags& debug = ActorSimulator::GetDebugFlags();
        (c.refill ? debug.refill : debug.damage) = true;
        Step();
        EXPECT_FALSE(debug.refill || debug.damage) << "a button clears itself";
        EXPECT_EQ(ava.HitPoints, c.hitPoints);
        const bool refilled = c.refill && c.current;
        EXPECT_EQ(ava.Cooldowns.empty(), refilled);
        EXPECT_EQ(ava.Uses.empty(), refilled);
        EXPECT_EQ(ava.ExpiredCooldowns.empty(), refilled);
        Step();
        EXPECT_EQ(ava.HitPoints, c.hitPoints) << "once";
    }
}

TEST_F(ActorHubTest, TheAimHoldTimerRunsDownWhileNoSequenceIsPending)
{
    // A pending sequence would hold the timer, so the queue is emptied before the first step takes
    // it to 1 - 0.25 = 0.75.
    world->Sequences.clear();
    world->AimTimer = 1.0f;
    Step(0.25f);
    EXPECT_FLOAT_EQ(world->AimTimer, 0.75f);
    simulator->GetSequenceSimulator().QueueWait(0, "", 5.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(world->AimTimer, 0.75f) << "held while a wait is pending";
}

TEST_F(ActorHubTest, EverythingIsIdleOnlyWithNoWalkUnderWayOrPaused)
{
    Actor& ava = SpawnAt("ava", {2, 2});
    SpawnAt("bosun", {5, 2});
    EXPECT_TRUE(Actors().IsEverythingIdle());
    test::SetWalkTiles(ava, {{3, 2}});
    EXPECT_FALSE(Actors().IsEverythingIdle()) << "a walk under way";
    // The path is emptied first, so that the pause flag alone has to answer.
    ava.WalkPath.Clear();
    ava.WalkPaused = true;
    EXPECT_FALSE(Actors().IsEverythingIdle()) << "a walk held by a landing";
}

} // namespace
} // namespace vek
