/*
 * Checks how an enemy learns of targets, plans an order over several frames and turns that order
 * into an action, and how it judges lines of fire and cover. The fixture starts a battle, empties
 * the sequence queue and gives one enemy an action and its walking distance. The tests then either
 * write an order onto that enemy and update it, or build an AIActorContext for it and ask
 * questions directly. What the enemy knows is the set of ids in its IntegerSet, which many tests
 * clear or fill first, because targets and cover depend on it.
 */
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIOrder.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/script/SequenceSimulator.h"
#include "game/world/entities/ActorModifier.h"

#include "../../../support/CoverObject.h"
#include "../../../support/HeadlessBattle.h"
#include "../../../support/ScopedRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// An enemy whose turn has begun, aboard the headless battle's ship with the crew in view.
class KnownTargetsTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        SpawnSides();
        // Boxes go to the actors registered so far, so this has to follow SpawnSides.
        world->Registry.Actors.ForEach([&](Actor& actor) { GiveBox(actor); });
        StartCombat();
        // The round's opening events would hold every order.
        world->Sequences.clear();
        enemy = world->Registry.FindActor(enemyIds[0]);
        ASSERT_NE(enemy, nullptr);
        // With one action and its full walking distance left, the enemy can afford both the walk
        // and the attack that the orders ask for.
        enemy->ActionsLeft = 1;
        enemy->WalkDistanceLeft = enemy->ActorDef->walkDistance;
    }
    KnownTargetsSimulator& Minds() const { return simulator->GetActorSimulator().GetKnownTargetsSimulator(); }
    // The order as the planner leaves it on the actor.
    void GiveOrder(int32_t kind, iVector2 tile)
    {
        // Step 2 is where planning has finished and an order lies ready; the planning test below
        // waits for the same value.
        enemy->AiStep = 2;
        // The actor keeps the kind of its order as a name, not as the number.
        enemy->AiOrder = const_string_ref(OrderKindName(kind));
        enemy->AiOrderPending = true;
        enemy->AiOrderTile = tile;
        enemy->AiOrderTarget = world->Party[0];
    }
    std::string CurrentAction() const { return std::string(enemy->GetCurrentActionName().view()); }

    // Found in the registry by SetUp and not owned here.
    Actor* enemy = nullptr;
};

TEST_F(KnownTargetsTest, EachOrderKindSelectsItsActionOnTheFrameItIsCarriedOut)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        bool elsewhere; // the order's tile is not the actor's
        const char* action;
    };
    // Orders that cannot be carried out, such as a melee or an ability the enemy lacks, end in
    // guard instead of leaving it without an action, and they are no longer pending afterwards.
    const std::vector<Case> cases = {
        {"move walks at once", AIOrder::kMove, true, "walk"},
        {"approach walks at once", AIOrder::kApproach, true, "walk"},
        {"flee walks at once", AIOrder::kFlee, true, "walk"},
        {"fire elsewhere walks there first", AIOrder::kFire, true, "walk"},
        {"fire where it stands attacks", AIOrder::kFire, false, "attack"},
        {"idle selects nothing and guards", AIOrder::kIdle, false, "guard"},
        {"melee without the action guards", AIOrder::kMelee, false, "guard"},
        {"an ability it lacks guards", AIOrder::kAbility, false, "guard"},
    };
    const iVector2 home = enemy->GetTilePosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no action selected, so the name checked below comes from its own
        // order.
        Actions().CancelAction(*enemy);
        GiveOrder(c.kind, c.elsewhere ? iVector2{home.x - 3, home.y} : home);
        Minds().UpdateAIActor(*enemy, kDt);
        // A walk towards a fire position keeps the order for the frame it arrives.
        EXPECT_EQ(enemy->AiOrderPending, c.kind == AIOrder::kFire && c.elsewhere);
        EXPECT_EQ(CurrentAction(), c.action);
        EXPECT_EQ(enemy->LastAiTarget, world->Party[0]);
        // Reset so that the next case shows its own order recording the target again.
        enemy->LastAiTarget = 0;
    }
}

// A queued projectile is enough to hold the order. It stays pending and is not lost: once the
// queue is empty, the next update carries it out without its being given again.
TEST_F(KnownTargetsTest, APendingOrderWaitsBehindAnUnfinishedSequence)
{
    GiveOrder(AIOrder::kApproach, {enemy->GetTilePosition().x - 2, enemy->GetTilePosition().y});
    simulator->GetSequenceSimulator().QueueProjectile();
    Minds().UpdateAIActor(*enemy, kDt);
    EXPECT_TRUE(enemy->AiOrderPending);
    EXPECT_FALSE(enemy->CurrentAction);
    world->Sequences.clear();
    Minds().UpdateAIActor(*enemy, kDt);
    EXPECT_EQ(CurrentAction(), "walk");
}

// The shot waits for the camera to come to the actor, or to rest wherever it stops (it does not follow an
// actor hidden in fog): a camera that closes a share of the gap each frame rests a float step short.
TEST_F(KnownTargetsTest, AFireOrderWaitsForTheCameraToComeOrToRest)
{
    struct Case
    {
        const char* name;
        float targetX;
        bool fires;
    };
    const fpVector2 rest(200.0f, 110.0f);
    // The third row is the next float above 200, about 0.000015 away. Comparing the two points for
    // equality would call that camera still moving and hold the shot for good.
    const std::vector<Case> cases = {
        {"still moving", rest.x + 50.0f, false},
        {"at rest on its target", rest.x, true},
        {"at rest a float step short of it", std::nextafter(rest.x, 300.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actions().CancelAction(*enemy);
        GiveOrder(AIOrder::kFire, enemy->GetTilePosition());
        // FocusPoint is where the camera is now and Target is where it is heading; the gap between
        // them is what tells moving from resting.
        world->View.FocusPoint = rest;
        world->View.Panned = false;
        world->CameraState.Target = fpVector2(c.targetX, rest.y);
        Minds().UpdateAIActor(*enemy, kDt);
        EXPECT_EQ(CurrentAction(), c.fires ? "attack" : "");
        EXPECT_EQ(enemy->AiOrderPending, !c.fires);
    }
}

TEST_F(KnownTargetsTest, ANewTurnLearnsItsTargetsPlansAndAppliesAnOrderWithinFrames)
{
    enemy->AiStep = 0;
    // With nothing known at the start, the crew ids found afterwards must have been learned during
    // the updates.
    enemy->IntegerSet.clear();
    int frames = 0;
    // The limit of 500 frames makes a planner that never finishes fail the check below instead of
    // hanging the test.
    while (enemy->AiStep != 2 && frames < 500) {
        Minds().UpdateAIActor(*enemy, kDt);
        ++frames;
    }
    ASSERT_EQ(enemy->AiStep, 2);
    EXPECT_GT(frames, 1) << "planning is spread over frames";
    for (const uint32_t id : world->Party)
        EXPECT_TRUE(enemy->IntegerSet.count(int32_t(id))) << "the crew shares its room";
    EXPECT_FALSE(enemy->AiOrder.empty());
}

TEST_F(KnownTargetsTest, ATauntNarrowsTheTargetsToItsSourceWhileTheSourceLasts)
{
    // All the crew is known first, so that the shorter list further down is the taunt's doing and
    // not ignorance.
    Minds().RevealAllEnemiesTo(*enemy);
    Actor& taunter = *world->Registry.FindActor(world->Party[1]);
    ActorModifier* taunt = simulator->GetActorSimulator().GetModifierSimulator().AddModifier(*enemy, "taunt");
    ASSERT_NE(taunt, nullptr);
    taunt->Source = taunter.Id;
    const AIActorContext context = AIActorContext::ForActor(*simulator, *world, *enemy);
    std::vector<GameObject*> gathered;
    context.GatherTargets(gathered);
    EXPECT_EQ(gathered, (std::vector<GameObject*>{&taunter}));
    EXPECT_FALSE(context.IsAttackableTarget(*world->Registry.FindActor(world->Party[0])));
    EXPECT_TRUE(context.IsAttackableTarget(taunter));
    // An id that belongs to nobody, as if the taunter were gone. The context is the one built
    // earlier, so the source is looked up on each call and not fixed when the context is made.
    taunt->Source = 999999;
    gathered.clear();
    context.GatherTargets(gathered);
    EXPECT_EQ(gathered.size(), world->Party.size()) << "a gone source leaves the known set";
}

TEST_F(KnownTargetsTest, FacingTurnsToTheNearestEnemyOnlyForFlipXActors)
{
    Minds().RevealAllEnemiesTo(*enemy);
    // Set facing right, away from the crew, so that a turn is visible as a change of sign. Which
    // of the two results is checked depends on the direction mode in the spawned enemy's
    // definition.
    enemy->Facing.x = 1.0f;
    Minds().FaceNearestEnemy(*enemy);
    EXPECT_FLOAT_EQ(enemy->Facing.x, enemy->Definition->directionMode == kDirectionFlipX ? -1.0f : 1.0f)
        << "the crew stands to its left";
}

TEST_F(KnownTargetsTest, AimingWithoutAnyTargetLeavesTheAimAlone)
{
    // Targets are removed both ways: none are known, and the whole crew has no hit points left.
    enemy->IntegerSet.clear();
    world->Registry.Actors.ForEach([&](Actor& actor) {
        if (actor.Faction.view() == world->PlayerFaction)
            actor.HitPoints = 0;
    });
    // A value that is neither zero nor a likely result, so any write to the angle would show.
    enemy->AimTargetAngle = 0.25f;
    enemy->TurningAim = false;
    EXPECT_EQ(Minds().AimAtBestTarget(*enemy), 0.0f);
    EXPECT_FLOAT_EQ(enemy->AimTargetAngle, 0.25f);
    EXPECT_FALSE(enemy->TurningAim);
}

TEST_F(KnownTargetsTest, TheLineOfFireCountsTheRangeItselfAsInRange)
{
    const Actor& crew = *world->Registry.FindActor(world->Party[0]);
    const AIActorContext context = AIActorContext::ForActor(*simulator, *world, *enemy);
    const iVector2 from = enemy->GetTilePosition();
    const iVector2 to = crew.GetTilePosition();
    // A cell is 120 units wide. The difference is positive because the crew stands to the left; at
    // four cells it would be 480, with a range of 480 reaching and 479 falling short.
    const float apart = float(from.x - to.x) * 120.0f;
    EXPECT_EQ(context.CheckLineOfFire(*enemy, from, crew, to, apart), AIActorContext::kLineClear);
    EXPECT_EQ(context.CheckLineOfFire(*enemy, from, crew, to, apart - 1.0f), AIActorContext::kLineOutOfRange);
    EXPECT_EQ(context.CheckLineOfFire(*enemy, from, *enemy, from, 0.0f), AIActorContext::kLineClear)
        << "a zero distance traces with a zero direction";
}

TEST_F(KnownTargetsTest, CoverOnOneSideShieldsFromThatSideOnly)
{
    // The crew member stands on (5, 2) for the question, with a cover on its right.
    const Actor& crew = *world->Registry.FindActor(world->Party[1]);
    const iVector2 target(5, 2);
    test::AddCover(*world, {6, 2}, kSpecialTypeCover, 1.0f);
    const AIActorContext context = AIActorContext::ForActor(*simulator, *world, *enemy);
    struct Case
    {
        const char* name;
        iVector2 shooter;
        int32_t line;
    };
    // The target tile is passed in, so the crew member need not really stand there. From (9, 2)
    // the line crosses the cover on (6, 2); from (2, 2) and (5, 0) it does not. The range of 5000
    // is far beyond the 480 units of the longest shot, so it decides nothing.
    for (const Case& c : {Case{"from the right, beyond the cover", {9, 2}, AIActorContext::kLineCovered},
                          Case{"from the left", {2, 2}, AIActorContext::kLineClear},
                          Case{"from above, in the same column", {5, 0}, AIActorContext::kLineClear}})
        EXPECT_EQ(context.CheckLineOfFire(*enemy, c.shooter, crew, target, 5000.0f), c.line) << c.name;
}

// One cover is good as long as no known enemy is on its open side. With a cover on the right and
// the crew known on the left, the tile is flankable; the same cover is good when nobody is known,
// though the crew stands in the same place.
TEST_F(KnownTargetsTest, ATilesCoverIsGoodUnlessTheKnownEnemiesCanFlankIt)
{
    // The trial tile (5, 2); the crew stands left of it, one crew member may step to its right.
    struct Case
    {
        const char* name;
        bool right; // a cover on (6, 2)
        bool left;  // a cover on (4, 2)
        bool knowsEnemies;
        bool enemyOnTheRight;
        int32_t cover;
    };
    const Case cases[] = {
        {"no cover", false, false, true, false, AIActorContext::kNoCover},
        {"one side, no known enemies", true, false, false, false, AIActorContext::kGoodCover},
        {"one side, the enemies on the other", true, false, true, false, AIActorContext::kFlankableCover},
        {"one side, the enemies behind it", false, true, true, false, AIActorContext::kGoodCover},
        {"one side, enemies on both", true, false, true, true, AIActorContext::kFlankableCover},
        {"both sides, enemies on both", true, true, true, true, AIActorContext::kGoodCover},
    };
    Actor& flanker = *world->Registry.FindActor(world->Party[1]);
    const fpVector2 home = flanker.Body.GetPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> covers;
        if (c.right)
            covers.push_back(test::AddCover(*world, {6, 2}, kSpecialTypeCover, 1.0f).Id);
        if (c.left)
            covers.push_back(test::AddCover(*world, {4, 2}, kSpecialTypeCover, 1.0f).Id);
        // Knowledge carries over between cases unless it is cleared, and would turn a row without
        // known enemies into one with them.
        enemy->IntegerSet.clear();
        if (c.knowsEnemies)
            Minds().RevealAllEnemiesTo(*enemy);
        // 8.5 * 120 = 1020 is the middle of column 8, to the right of the trial tile in column 5.
        // The enemy knows the crew by id, so moving one of them after they are revealed still
        // counts.
        flanker.Body.SetPosition(c.enemyOnTheRight ? fpVector2(8.5f * 120.0f, home.y) : home);
        EXPECT_EQ(AIActorContext::ForActor(*simulator, *world, *enemy).MovedTo({5, 2}).EvaluateCover(),
                  c.cover);
        // Covers left standing would shield the trial tile in the next case.
        for (const uint32_t id : covers)
            Entities().RemoveEntityById(id, true, true);
    }
}

// A trial tile with a cover on its right: good while no known enemy can flank it, else flankable.
TEST_F(KnownTargetsTest, CoverWeighsByHowGoodItIsAndGoodCoverFallsBackOnTheBadWeight)
{
    struct Case
    {
        const char* name;
        float good; // the profile's good-cover constant, 0 unset
        float bad;
        bool cover;
        bool knowsEnemies;
        float weight;
    };
    // Good cover uses the good weight and falls back on the bad one when the good one is 0: in the
    // second row that turns 2 into -1. Flankable cover has no such fallback, so with a bad weight
    // of 0 it earns 0.
    const Case cases[] = {
        {"good cover earns the good weight", 2.0f, -1.0f, true, false, 2.0f},
        {"good cover without a good weight earns the bad one", 0.0f, -1.0f, true, false, -1.0f},
        {"flankable cover earns the bad weight", 2.0f, -1.0f, true, true, -1.0f},
        {"flankable cover without a bad weight earns nothing", 2.0f, 0.0f, true, true, 0.0f},
        {"no cover earns nothing", 2.0f, -1.0f, false, true, 0.0f},
    };
    // The exposed weight is emptied so that just the two cover weights set in each case can add to
    // the order.
    test::ScopedRow<AIDefinition> profile(
        AIDefinition::ForActor(*enemy).GetName().c_str(),
        [](AIDefinition& row) { row.weights[AIDefinition::kExposedWeight] = {}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.Get().weights[AIDefinition::kGoodCoverWeight] = {"good", c.good, 0.0f};
        profile.Get().weights[AIDefinition::kBadCoverWeight] = {"bad", c.bad, 0.0f};
        // An id of 0 stands for no cover here and is what the removal at the end of the case
        // tests.
        const uint32_t cover = c.cover ? test::AddCover(*world, {6, 2}, kSpecialTypeCover, 1.0f).Id : 0;
        enemy->IntegerSet.clear();
        if (c.knowsEnemies)
            Minds().RevealAllEnemiesTo(*enemy);
        // A fresh order for each case, since the weights are added to what it already holds.
        AIOrder order;
        AIActorContext::ForActor(*simulator, *world, *enemy).MovedTo({5, 2}).AddCoverWeights(order);
        EXPECT_FLOAT_EQ(order.Weight, c.weight);
        if (cover != 0)
            Entities().RemoveEntityById(cover, true, true);
    }
}

} // namespace
} // namespace vek
