/*
 * Drives a melee action by hand, frame by frame, and checks when its blows land, whom they strike,
 * what they cost and when the action ends. A test fills the attacker's MeleeTargets, calls Begin,
 * confirms a target, runs UpdateSelected until the context says Proceed, then UpdatePerform until
 * it says so again, and finishes with End. Helpers give an actor a private definition, place a
 * grunt beside the attacker, set the number of extra attacks and play one whole action while
 * watching hit points. Tests that loop over cases remove their grunts at the end of each pass, so
 * that the next pass starts with free tiles.
 */
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/attacks/ActionMelee.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/Effect.h"

#include "../../support/CharacterFixture.h"
#include "../../support/HeadlessBattle.h"
#include "../../support/SureBarks.h"
#include "../../support/WorldTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

using MachineData = BehaviorMachineState::StateCreationData;

// The current crew member punches grunts placed around it. The actions are driven directly, frame by
// frame, as the action running would.
class MeleeActionTest : public test::HeadlessBattle
{
protected:
    // A blow here does 1 damage unless a test changes it, so one hit leaves 49 and no target dies
    // during the short tests. The damage test raises its own target to 1000.
    static constexpr int32_t kTargetHitPoints = 50;

    // The base set-up and the first turn have to come first, since Current() supplies the
    // attacker. The wrapper around BeginFirstTurn matters because a fatal failure inside a helper
    // returns only from that helper; without it the set-up would go on and use the actor.
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        ASSERT_NO_FATAL_FAILURE(BeginFirstTurn());
        attacker = Current();
        // The centre of tile (5, 2), with tiles 120 wide and 60 high: x = 660, y = 150. Target()
        // counts its offsets from the same (5, 2), so the two must be moved together.
        attacker->Body.SetPosition(fpVector2(5 * 120.0f + 60.0f, 2 * 60.0f + 30.0f));
        origin = attacker->GetTilePosition();
        // One damage, nothing extra and a multiplier of 1 make each landed blow take exactly 1 hit
        // point, so a loss can be read as a number of blows.
        Change(*attacker, [](ActorDefinition& definition) {
            DamageInfo& melee = definition.GetOrAddMeleeDamage(const_string_ref("Melee"));
            melee.amount = 1;
            melee.amountExtra = 0;
            definition.damageMultiplier = 1.0f;
            definition.meleeAttackDelay = 0.1f;
        });
    }

    // Edits a copy, so other holders of the same definition keep their values. Both ActorDef and
    // Definition are pointed at the copy; if one kept the old object, code reading through it
    // would miss the edit. Calls add up, because each starts from the actor's present definition:
    // the dodge a test sets after Target() keeps the 50 hit points set there.
    template <class Edit> static void Change(Actor& actor, Edit edit)
    {
        auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
        edit(*definition);
        actor.ActorDef = definition;
        actor.Definition = definition;
    }
    // A grunt at the offset from the attacker, awake, that neither dodges nor hits back.
    Actor& Target(iVector2 offset)
    {
        // Offsets are in tiles, with negative y upwards: {1, 0} is the tile to the right of the
        // attacker and {0, -1} the one above it.
        Actor& target = SpawnAt("pirate_grunt", {5 + offset.x, 2 + offset.y});
        target.Active = true;
        target.HitPoints = kTargetHitPoints;
        // With no dodge and no return damage the outcome does not hang on a dodge roll and the
        // attacker loses nothing. Tests about dodging or return damage call Change again
        // afterwards.
        Change(target, [](ActorDefinition& definition) {
            definition.hitPoints = kTargetHitPoints;
            definition.dodgeMelee = 0.0f;
            definition.meleeReturnDamage = 0;
        });
        return target;
    }
    // Copies the table's "melee" entry and overrides ExtraAttacks on the copy, leaving the table
    // as loaded. The number counts blows beyond the first: "0" gives one blow, "2" gives three. It
    // is passed as text.
    static std::shared_ptr<ActionDefinition> Melee(const char* extraAttacks)
    {
        auto definition = std::make_shared<ActionDefinition>(*ActionDefinition::GetTable().Find("melee"));
        definition->properties.GetOrAdd("ExtraAttacks") = Variant(extraAttacks);
        return definition;
    }
    // Returns a new context for each call. The loops depend on this: Proceed from one phase or
    // frame must not be read as the answer of the next.
    ActionContext Context() { return ActionContext{*simulator, *world, *attacker}; }

    // Selects until confirmed (by the player's confirm at the cursor, or automatically for an AI attacker),
    // then performs until finished. Returns the ids struck, one per blow that took hit points, in order;
    // each blow's damage goes to `damages`.
    std::vector<uint32_t> Strike(ActionMelee& melee, const std::vector<uint32_t>& ids, bool automatic = false,
                                 std::vector<int32_t>* damages = nullptr)
    {
        attacker->MeleeTargets = ids;
        // Starts the cursor on the attacker's own tile, so it has to be moved to a target by the
        // action itself before a confirm there can count.
        world->Cursor.PlaceOn(origin);
        ActionContext begin = Context();
        melee.Begin(begin);
        bool performing = false;
        // The confirm is repeated before each UpdateSelected, for at most ten frames, so an action
        // that never accepts it ends the loop and fails the check below instead of hanging.
        for (int frame = 0; frame < 10 && !performing; ++frame) {
            ActionContext context = Context();
            if (automatic)
                melee.AutoConfirm(context);
            else
                melee.Confirm(context);
            melee.UpdateSelected(kDt, context);
            performing = context.Proceed;
        }
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns a vector.
        EXPECT_TRUE(performing);
        std::vector<uint32_t> struck;
        bool finished = false;
        for (int frame = 0; frame < 900 && !finished; ++frame) {
            // Hit points are noted before the frame and compared after it. Ids that no longer
            // belong to an actor are left out, which lets a test pass the id of a removed grunt.
            // Two blows on the same target within one frame would show up as a single entry with
            // their summed damage.
            std::map<uint32_t, int32_t> before;
            for (const uint32_t id : ids)
                if (const Actor* target = world->Registry.FindActor(id))
                    before[id] = target->HitPoints;
            ActionContext context = Context();
            melee.UpdatePerform(kDt, context);
            finished = context.Proceed;
            for (const auto& [id, hitPoints] : before) {
                const Actor* target = world->Registry.FindActor(id);
                // The target is looked up again because the frame may have removed it; a target
                // that is gone by now is not counted as struck.
                if (target && target->HitPoints < hitPoints) {
                    struck.push_back(id);
                    if (damages)
                        damages->push_back(hitPoints - target->HitPoints);
                }
            }
        }
        EXPECT_TRUE(finished);
        ActionContext end = Context();
        melee.End(end);
        return struck;
    }
    void Remove(uint32_t id) { Entities().RemoveEntityById(id, true, true); }

    Actor* attacker = nullptr;
    iVector2 origin;
};

// Steps UpdatePerform one frame at a time and notes the first frame in which the target has lost
// hit points.
TEST_F(MeleeActionTest, TheBlowLandsAtTheZeroCrossingOfTheDelay)
{
    struct Case
    {
        float delay;
        int32_t frame; // the performing frame that takes the hit points, from 1
    };
    // The frame is the first one at which the summed kDt reaches the delay, and a delay of 0 lands
    // in the very first. The rows depend on the frame length: 0.19 landing on frame 6 needs a kDt
    // of at least 0.19 / 6 and less than 0.19 / 5, so roughly 0.032 to 0.038 seconds.
    for (const Case& c : std::vector<Case>{{0.0f, 1}, {0.05f, 2}, {0.09f, 3}, {0.19f, 6}}) {
        SCOPED_TRACE(c.delay);
        Change(*attacker, [&c](ActorDefinition& definition) { definition.meleeAttackDelay = c.delay; });
        Actor& target = Target({1, 0});
        ActionMelee melee(Melee("0"));
        attacker->MeleeTargets = {target.Id};
        ActionContext begin = Context();
        melee.Begin(begin);
        // Selects and confirms in one call, without the cursor, so that a single UpdateSelected is
        // enough to get Proceed.
        melee.Select(target.Id, true);
        ActionContext selected = Context();
        melee.UpdateSelected(kDt, selected);
        ASSERT_TRUE(selected.Proceed);
        if (c.delay > 0.0f) {
            EXPECT_FALSE(melee.CanPerform(AIActorContext::ForActor(*simulator, *world, *attacker)))
                << "a pending blow holds the action";
        }
        // Stays 0 if no blow lands within ten frames, which matches no row and so fails the
        // comparison.
        int32_t landed = 0;
        for (int32_t frame = 1; frame <= 10 && landed == 0; ++frame) {
            ActionContext context = Context();
            melee.UpdatePerform(kDt, context);
            if (target.HitPoints < kTargetHitPoints)
                landed = frame;
        }
        EXPECT_EQ(landed, c.frame);
        EXPECT_EQ(target.HitPoints, kTargetHitPoints - 1) << "one blow only";
        Remove(target.Id);
    }
}

// Three blows are thrown at a target that dodges half the time. Hits and dodges are told apart by
// lost hit points, while the return damage is counted on the attacker, who goes from 6 to 3
// whatever the rolls were.
TEST_F(MeleeActionTest, EachExtraAttackIsRolledAndPaidForOnItsOwn)
{
    Actor& target = Target({1, 0});
    Change(target, [](ActorDefinition& definition) {
        definition.dodgeMelee = 0.5f;
        definition.meleeReturnDamage = 1;
        definition.material = const_string_ref("metal");
    });
    const int32_t attackerHitPoints = attacker->HitPoints = 6;
    ActionMelee melee(Melee("2"));
    const test::ScopedSureBarks sure;
    test::GiveBarkLines(target, {"dodged"});
    test::RevealCells(*world);
    const std::vector<uint32_t> struck = Strike(melee, {target.Id});
    // Depends on the order of the random draws: an additional draw before or during the blows
    // could let all three land and break this line although the rule still holds.
    EXPECT_LT(struck.size(), 3u) << "seed 7 dodges some of them";
    EXPECT_EQ(target.PendingBarkType, "dodged") << "the first dodge is barked, the later ones wait behind it";
    EXPECT_EQ(attacker->HitPoints, attackerHitPoints - 3) << "every blow hurts the attacker back";
    // Effects created by the blows may still be waiting to be added, and the count below sees only
    // those in the registry.
    Entities().FlushPendingAdds();
    int64_t dents = 0;
    world->Registry.Effects.ForEach(
        [&dents](const Effect& effect) { dents += effect.Definition->GetName().view() == "dent" ? 1 : 0; });
    EXPECT_EQ(dents, int64_t(struck.size())) << "the metal's melee effect, once for each blow that lands";
}

// A dodge chance of 1 makes the single blow miss, so Strike reports nobody and the target keeps
// its 50 hit points, yet the attacker drops from 6 to 4. The "melee_dodged" text must appear
// exactly once, for the one blow.
TEST_F(MeleeActionTest, ADodgedBlowStillCostsTheReturnDamage)
{
    Actor& target = Target({1, 0});
    Change(target, [](ActorDefinition& definition) {
        definition.dodgeMelee = 1.0f;
        definition.meleeReturnDamage = 2;
    });
    const int32_t attackerHitPoints = attacker->HitPoints = 6;
    ActionMelee melee(Melee("0"));
    const test::ScopedSureBarks sure;
    test::GiveBarkLines(target, {"dodged"});
    test::RevealCells(*world);
    EXPECT_TRUE(Strike(melee, {target.Id}).empty());
    EXPECT_EQ(target.HitPoints, kTargetHitPoints);
    EXPECT_EQ(attacker->HitPoints, attackerHitPoints - 2);
    const std::vector<std::string> texts = test::WorldTextLines(*world);
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         LocalizationHandler::Instance()->GetLine("melee_dodged").str()),
              1);
    EXPECT_EQ(target.PendingBarkType, "dodged");
}

TEST_F(MeleeActionTest, SurroundStrikesEachTargetInListOrderOnce)
{
    Change(*attacker, [](ActorDefinition& definition) {
        definition.properties.GetOrAdd("MeleeSurround") = Variant("true");
    });
    struct Case
    {
        const char* name;
        bool removeB;
        bool automatic; // an AI attacker whose order names B
    };
    for (const Case& c : std::vector<Case>{{"all three", false, false},
                                           {"B gone before its turn", true, false},
                                           {"an AI attacker", false, true}}) {
        SCOPED_TRACE(c.name);
        attacker->Facing = {-1.0f, 0.0f}; // the last case turned it to C
        // The elements of a braced list are evaluated from left to right, so the grunts are
        // spawned in the same order as they stand in the list.
        const std::vector<uint32_t> ids = {Target({-1, 0}).Id, Target({-1, -1}).Id, Target({1, 0}).Id};
        const uint32_t a = ids[0], b = ids[1], cc = ids[2];
        // Set in each case, although only the AI case is bound by it: the player cases must still
        // go through the whole list.
        attacker->AiOrderTarget = b;
        // One extra attack means two blows for each target, and both fall before the next target's
        // turn: A twice, then B twice, then C twice.
        std::vector<uint32_t> expected = {a, a, b, b, cc, cc};
        if (c.removeB) {
            // B's id stays in the list handed to Strike. The action has to step over it and go on
            // with C, without spending B's two blows on anyone else.
            Remove(b);
            expected = {a, a, cc, cc};
        }
        // With an automatic confirm the surround property does not widen the attack: only the
        // ordered target is struck, twice.
        if (c.automatic)
            expected = {b, b};
        ActionMelee melee(Melee("1"));
        EXPECT_EQ(Strike(melee, ids, c.automatic), expected);
        // In the second case B is already gone, so this asks for the removal of an id that no
        // longer exists.
        for (const uint32_t id : ids)
            Remove(id);
    }
}

// Only Begin and one UpdateSelected are run, without any confirm, so what is checked is the target
// the action proposes by itself.
TEST_F(MeleeActionTest, TheDefaultPickIsTheNearestInFrontAndTheEarlierOnATie)
{
    struct Case
    {
        const char* name;
        float facing;
        std::vector<iVector2> offsets; // in list order
        size_t picked;
    };
    // In the third row the tile behind is 1 step away but costs 1 + 10 = 11, so the farther
    // diagonal in front wins. Turning the attacker round puts the penalty on the diagonal instead,
    // and the first entry wins. In the last row the tile straight above has no sideways offset,
    // gets no penalty and wins as the nearer one.
    const std::vector<Case> cases = {
        {"a tie goes to the earlier", 1.0f, {{1, 0}, {0, -1}}, 0},
        {"the same tie the other way round", 1.0f, {{0, -1}, {1, 0}}, 0},
        {"behind costs 10", 1.0f, {{-1, 0}, {1, -1}}, 1},
        {"in front when turned", -1.0f, {{-1, 0}, {1, -1}}, 0},
        {"straight above is never behind", 1.0f, {{1, -1}, {0, -1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attacker->Facing = {c.facing, 0.0f};
        std::vector<uint32_t> ids;
        for (const iVector2 offset : c.offsets)
            ids.push_back(Target(offset).Id);
        attacker->MeleeTargets = ids;
        ActionMelee melee(Melee("0"));
        ActionContext context = Context();
        melee.Begin(context);
        melee.UpdateSelected(kDt, context);
        EXPECT_FALSE(context.Proceed);
        // GetTargetIndex is compared with an actor id, not with a position in the list.
        EXPECT_EQ(melee.GetTargetIndex(), ids[c.picked]);
        // The cursor follows the proposed target but carries no click, since a click would count
        // as the player's confirm.
        EXPECT_EQ(world->Cursor.GetTile(), world->Registry.FindActor(ids[c.picked])->GetTilePosition());
        EXPECT_FALSE(world->Cursor.WasClicked());
        for (const uint32_t id : ids)
            Remove(id);
    }
}

TEST_F(MeleeActionTest, ThePointerPicksTheNearestBoxCentreAndAPressConfirms)
{
    Actor& left = Target({1, 0});
    Actor& right = Target({2, 0});
    // Boxes 180 wide, so that the two overlap between their centres, 120 apart.
    for (Actor* target : {&left, &right})
        simulator->GetPhysicsSimulator().SetCollisionBox(*target, {-90.0f, -50.0f, 180.0f, 50.0f});
    const fpVector2 leftCentre = left.Body.GetBoxCentre();
    // Half of the 120 between the two centres, so this point is 60 from each. One unit further
    // right it is 61 from the left centre and 59 from the right one.
    const float middle = leftCentre.x + 60.0f;
    struct Case
    {
        const char* name;
        fpVector2 pointer;
        uint32_t onTile; // whose tile the cursor moves to; 0 stays
    };
    // With the left centre at x, the boxes cover x - 90 to x + 90 and x + 30 to x + 210. The left
    // edge belongs to a box, the right edge at x + 210 does not, and neither does the bottom edge,
    // 25 below the centre of a box 50 high.
    const std::vector<Case> cases = {
        {"equally near: the earlier", {middle, leftCentre.y}, left.Id},
        {"a little to the right", {middle + 1.0f, leftCentre.y}, right.Id},
        {"on the left edge", {leftCentre.x - 90.0f, leftCentre.y}, left.Id},
        {"past the right edge", {leftCentre.x + 120.0f + 90.0f, leftCentre.y}, 0},
        {"below the boxes", {middle, leftCentre.y + 25.0f}, 0},
    };
    attacker->MeleeTargets = {left.Id, right.Id};
    // Pointer positions are given on the screen while the boxes lie in the world; with the camera
    // at the origin the same numbers serve for both.
    PutCameraAtOrigin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionMelee melee(Melee("0"));
        ActionContext context = Context();
        melee.Begin(context);
        // Placed after Begin, so that a tile chosen there cannot pass for the result of the
        // pointer.
        world->Cursor.PlaceOn(origin);
        UserInput input;
        input.pointer.active = true;
        input.pointer.position = c.pointer;
        melee.PickAtPointer(input, context);
        // No actor has the id 0, so the lookup gives null and the cursor is expected to have
        // stayed at the origin.
        const Actor* expected = world->Registry.FindActor(c.onTile);
        EXPECT_EQ(world->Cursor.GetTile(), expected ? expected->GetTilePosition() : origin);
        EXPECT_FALSE(world->Cursor.WasClicked()) << "hovering is no click";
    }
    // A press selects the target under the pointer; a second press on it confirms it.
    ActionMelee melee(Melee("0"));
    ActionContext context = Context();
    melee.Begin(context);
    UserInput input;
    input.pointer.active = true;
    input.pointer.pressed = true;
    input.pointer.position = {middle + 1.0f, leftCentre.y};
    EXPECT_TRUE(melee.HandleInput(input, context));
    EXPECT_EQ(melee.GetTargetIndex(), right.Id);
    // 0 stands for no confirmed target. The same input, still marked as pressed, is then sent
    // again as the second press.
    EXPECT_EQ(melee.GetConfirmedTarget(), 0u);
    EXPECT_TRUE(melee.HandleInput(input, context));
    EXPECT_EQ(melee.GetConfirmedTarget(), right.Id);
    melee.End(context);
    EXPECT_FALSE(world->Cursor.IsActive());
}

// The base amount is multiplied and rounded first, and the whole-number extra is added afterwards,
// unscaled. For 1, 1 and 0.5 that is 0.5 rounded to 1, plus 0 or 1, giving 1 or 2; scaling the sum
// would never reach 2.
TEST_F(MeleeActionTest, TheDamageIsTheRoundedAmountPlusUpToAmountExtra)
{
    struct Case
    {
        int32_t amount;
        int32_t extra;
        float multiplier;
        std::set<int32_t> damages;
    };
    const std::vector<Case> cases = {
        {2, 3, 1.0f, {2, 3, 4, 5}},
        {3, 0, 1.5f, {5}}, // 4.5 rounds away from zero
        {1, 1, 0.5f, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Change(*attacker, [&c](ActorDefinition& definition) {
            DamageInfo& melee = definition.GetOrAddMeleeDamage(const_string_ref("Melee"));
            melee.amount = c.amount;
            melee.amountExtra = c.extra;
            definition.damageMultiplier = c.multiplier;
        });
        Actor& target = Target({1, 0});
        // 48 blows of at most 5 take up to 240 hit points, far more than the usual 50.
        target.HitPoints = 1000;
        std::vector<int32_t> damages;
        // Twelve actions of four blows each. The set must match exactly, so besides staying in
        // range the rolls have to produce each listed value at least once.
        for (int round = 0; round < 12; ++round) {
            ActionMelee melee(Melee("3"));
            Strike(melee, {target.Id}, false, &damages);
        }
        EXPECT_EQ(std::set<int32_t>(damages.begin(), damages.end()), c.damages);
        Remove(target.Id);
    }
}

// Measures the time from the blow to Proceed with three animation set-ups: no machine at all, one
// whose punch state can be left, and one that stays in it.
TEST_F(MeleeActionTest, APunchEndsOnceTheAnimationLeavesItOrThreeSecondsAfterTheBlow)
{
    // A punch state that "done" leaves, and one that nothing leaves.
    auto State = [](const char* name, std::vector<Transition> transitions) {
        auto data = std::make_shared<MachineData>();
        data->name = name;
        data->transitions = std::move(transitions);
        return data;
    };
    // Builds a root that starts in "idle" and enters "MeleePunch" on "punch". Whether the punch
    // state has a way out is the only difference between the two machines.
    auto MachineOf = [&State](bool leavesOnDone) {
        auto root = State("melee_test", {});
        root->initialState = "idle";
        std::vector<Transition> punch;
        if (leavesOnDone)
            punch.push_back({"done", "idle", true});
        root->children = {State("idle", {{"punch", "MeleePunch", true}}), State("MeleePunch", punch)};
        return root;
    };
    // These locals own the machine data. The cases hold plain pointers to it, so both have to
    // outlive the loop.
    const auto leaves = MachineOf(true);
    const auto stays = MachineOf(false);
    struct Case
    {
        const char* name;
        const MachineData* machine;
        float earliest; // seconds after the blow
        float latest;
    };
    // Without a machine the action ends in the same frame as the blow. The other two rows leave a
    // few frames of slack, because the time is counted in whole steps of kDt.
    const std::vector<Case> cases = {
        {"no machine", nullptr, 0.0f, 0.0f},
        {"a machine that 'done' ends", leaves.get(), 2.0f, 2.0f + 3.0f * kDt},
        {"a machine stuck in the punch", stays.get(), 3.0f - kDt, 3.0f + kDt},
    };
    Actor& target = Target({1, 0});
    // Kept so that the attacker gets its own machine back at the end, before the fixture is torn
    // down.
    const std::shared_ptr<BehaviorMachine> own = attacker->AnimationMachine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attacker->AnimationMachine =
            c.machine ? std::make_shared<BehaviorMachine>(*c.machine, nullptr) : nullptr;
        ActionMelee melee(Melee("0"));
        attacker->MeleeTargets = {target.Id};
        ActionContext begin = Context();
        melee.Begin(begin);
        melee.Select(target.Id, true);
        melee.UpdateSelected(kDt, begin);
        // Read anew in each case, since the same grunt is used throughout and has lost a hit point
        // in each earlier one.
        const int32_t before = target.HitPoints;
        // Negative means that the blow has not landed yet. If it never lands, the value stays at
        // -1 and fails the check against the earliest time.
        float sinceBlow = -1.0f;
        bool finished = false;
        for (int frame = 0; frame < 200 && !finished; ++frame) {
            ActionContext context = Context();
            melee.UpdatePerform(kDt, context);
            // Only the action is being driven here, so the test has to step the machine itself for
            // its transitions to be taken.
            if (attacker->AnimationMachine)
                attacker->AnimationMachine->Step();
            // The frame of the blow sets the time to 0 and only later frames add to it, so the
            // value is the time passed since that frame.
            if (sinceBlow >= 0.0f)
                sinceBlow += kDt;
            else if (target.HitPoints < before)
                sinceBlow = 0.0f;
            finished = context.Proceed;
        }
        EXPECT_TRUE(finished);
        EXPECT_GE(sinceBlow, c.earliest);
        EXPECT_LE(sinceBlow, c.latest);
    }
    attacker->AnimationMachine = own;
}

// MeleeTargets is not filled here; the answer has to follow from where the grunt stands and from
// the RequireMeleeTargets property.
TEST_F(MeleeActionTest, AvailabilityAsksForAnAdjacentEnemyOnlyWhenRequired)
{
    struct Case
    {
        const char* name;
        const char* require;
        bool adjacent;
        bool available;
    };
    const std::vector<Case> cases = {
        {"required, nobody next to it", "true", false, false},
        {"required, an enemy next to it", "true", true, true},
        {"not required", "false", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor* target = c.adjacent ? &Target({1, 0}) : nullptr;
        auto definition = Melee("0");
        definition->properties.GetOrAdd("RequireMeleeTargets") = Variant(c.require);
        ActionMelee melee(definition);
        EXPECT_EQ(melee.CanPerform(AIActorContext::ForActor(*simulator, *world, *attacker)), c.available);
        // Feedback is read after CanPerform, which leaves a reason there when it refuses and
        // nothing when it agrees.
        EXPECT_EQ(melee.Feedback.empty(), c.available);
        if (!c.available) {
            EXPECT_EQ(melee.Feedback,
                      LocalizationHandler::Instance()->GetLine("action_disabled_melee_only_feedback").str());
        }
        if (target)
            Remove(target->Id);
    }
}

TEST_F(MeleeActionTest, AnActionEndedBeforeItsBlowIsAvailableAgain)
{
    Actor& target = Target({1, 0});
    ActionMelee melee(Melee("0"));
    attacker->MeleeTargets = {target.Id};
    ActionContext context = Context();
    melee.Begin(context);
    melee.Select(target.Id, true);
    melee.UpdateSelected(kDt, context);
    // The same context is used for both questions, so the changed answer can only come from the
    // action's own state.
    const AIActorContext asked = AIActorContext::ForActor(*simulator, *world, *attacker);
    EXPECT_FALSE(melee.CanPerform(asked)) << "the blow is pending";
    melee.End(context);
    EXPECT_TRUE(melee.CanPerform(asked));
    // One second is well past the delay of 0.1, so a blow still pending after End would land in
    // this single call.
    melee.UpdatePerform(1.0f, context);
    EXPECT_EQ(target.HitPoints, kTargetHitPoints) << "the cut-off blow never lands";
}

// The press of "activate" is taken by the action, as HandleInput returns true, but with an empty
// list it confirms nothing: five more frames bring no Proceed, and the target stays 0, meaning
// none.
TEST_F(MeleeActionTest, WithoutTargetsThePlayerCanOnlyCancel)
{
    ActionMelee melee(Melee("0"));
    attacker->MeleeTargets.clear();
    ActionContext context = Context();
    melee.Begin(context);
    UserInput input;
    input.GetAction("activate").flags = kActionPressed | kActionDown;
    EXPECT_TRUE(melee.HandleInput(input, context));
    for (int frame = 0; frame < 5; ++frame)
        melee.UpdateSelected(kDt, context);
    EXPECT_FALSE(context.Proceed);
    EXPECT_EQ(melee.GetTargetIndex(), 0u);
}

TEST_F(MeleeActionTest, TheBlowStrikesAtTheAttackersBoneElseAtItsBoxCentre)
{
    Change(*attacker, [](ActorDefinition& definition) {
        definition.meleeAttackBone = const_string_ref("Hand");
        definition.meleeSound = const_string_ref("melee_test_blow");
    });
    // The blow's sound is played where the blow lands.
    const auto blowPoint = [this]() -> std::optional<fpVector2> {
        for (const SoundRequest& request : world->GetSession().soundRequests)
            if (request.cue.view() == "melee_test_blow")
                return fpVector2(request.x, request.y);
        return std::nullopt;
    };
    // The bare attacker has to come first, because the character given to it in the second pass is
    // not taken off again.
    for (const bool dressed : {false, true}) {
        SCOPED_TRACE(dressed);
        Actor& target = Target({1, 0});
        fpVector2 expected = attacker->Body.GetBoxCentre();
        if (dressed) {
            auto character = std::make_shared<RigidCharacter>(test::ChainDefinition());
            // Set 20 above the body's position, then updated with a step of 0 before the bone is
            // read.
            character->position = attacker->Body.GetPosition() - fpVector2(0.0f, 20.0f);
            character->Update(0.0f);
            world->Characters->Registry[attacker->Id].character = std::move(character);
            AffineTransform hand;
            ASSERT_TRUE(world->Characters->GetBoneTransform(attacker->Id, "Hand", hand, -1));
            expected = {hand.translation.x, hand.translation.y};
            // If the hand happened to be at the box centre, the test could not tell the bone from
            // the fallback.
            ASSERT_NE(expected, attacker->Body.GetBoxCentre());
        }
        // Requests left from the earlier pass would be found first and give the wrong point.
        world->GetSession().soundRequests.clear();
        ActionMelee melee(Melee("0"));
        EXPECT_EQ(Strike(melee, {target.Id}).size(), 1u);
        const std::optional<fpVector2> point = blowPoint();
        ASSERT_TRUE(point.has_value());
        EXPECT_NEAR(point->x, expected.x, 1e-3f);
        EXPECT_NEAR(point->y, expected.y, 1e-3f);
        Remove(target.Id);
        Step();
    }
}

// Checks the loaded tables themselves, not the edited copies used by the other tests, so it has to
// be changed along with the sample data. The fallback for ExtraAttacks is 0, so reading 1 proves
// that the entry is present; the sample melee therefore strikes twice.
TEST_F(MeleeActionTest, TheSampleGruntPunchesWithItsHandAndDodgesAQuarter)
{
    const auto grunt = ActorDefinition::GetTable().Find("pirate_grunt");
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->meleeAttackBone.str(), "Hand.R");
    EXPECT_EQ(grunt->meleeAttackForce, fpVector2(800.0f, -150.0f));
    EXPECT_FLOAT_EQ(grunt->meleeAttackDelay, 0.4f);
    EXPECT_FLOAT_EQ(grunt->dodgeMelee, 0.25f);
    EXPECT_EQ(ActionDefinition::GetTable().Find("melee")->properties.GetInt("ExtraAttacks", 0), 1);
}

} // namespace
} // namespace vek
