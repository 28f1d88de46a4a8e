// The five ways an actor brings others into a battle: one actor after a wait, a group at a spawn point, a
// reinforcement wave, its carried child objects, and an object on its tile.
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIOrder.h"
#include "game/actions/spawning/ActionAddObject.h"
#include "game/actions/spawning/ActionSpawnActor.h"
#include "game/actions/spawning/ActionSpawnChildObjects.h"
#include "game/actions/spawning/ActionSpawnGroup.h"
#include "game/actions/spawning/ActionSpawnReinforcements.h"
#include "game/battle/actors/ActorActionSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/mission/objects/AttachmentSimulator.h"
#include "game/world/paths/Graph.h"

#include "../../support/LogCapture.h"
#include "../battle/objects/HitFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {
namespace {

// Empty parts between commas are dropped and parts after the second are ignored, so ",,1,,4" gives
// {1, 4} and "1,2,3" gives {1, 2}. A lone number is accepted but its value is not used: "3" gives
// {0, 0}. A space, a letter, a doubled sign or a number one above the int32_t maximum makes the
// whole text invalid.
TEST(AirSpawnOffsetTest, ReadsTwoIntegersOrASinglePart)
{
    struct Case
    {
        const char* text;
        bool valid;
        // True when an offset must be present. "0,0" is valid but yields no offset at all, while
        // "3" yields an offset that happens to be {0, 0}, so the two cannot be told apart by the
        // offset alone.
        bool air;
        iVector2 offset;
    };
    const std::vector<Case> cases = {
        {"", true, false, {}},          {"0,0", true, false, {}},           {"2,-1", true, true, {2, -1}},
        {"+2,-1", true, true, {2, -1}}, {"3", true, true, {0, 0}},          {"3,", true, true, {0, 0}},
        {",,1,,4", true, true, {1, 4}}, {"1,2,3", true, true, {1, 2}},      {"2, -1", false, false, {}},
        {"x,1", false, false, {}},      {"2147483648,0", false, false, {}}, {"++1,0", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AirSpawnOffset parsed = AirSpawnOffset::Parse(c.text);
        EXPECT_EQ(parsed.valid, c.valid);
        // Fatal on purpose: the next check dereferences the optional, which must hold a value by
        // then.
        ASSERT_EQ(parsed.offset.has_value(), c.air);
        if (c.air)
            EXPECT_EQ(*parsed.offset, c.offset);
    }
}

// Each test drives one action by hand, frame by frame, with the same active boss as the performing
// actor in a combat state. The action object carries its progress from one call to the next, so
// the number and order of Perform calls decide which phase a test observes.
class SpawnActionsTest : public HitFixture
{
protected:
    void SetUp() override
    {
        HitFixture::SetUp();
        session->SetGameState(GameState::Combat);
        boss = &SpawnAt("pirate_boss", {5, 2});
        boss->Active = true;
    }
    // The sample definition with the properties set.
    static std::shared_ptr<ActionDefinition>
    Changed(const char* name, const std::vector<std::pair<const char*, const char*>>& values)
    {
        // Works on a copy, so the changed properties do not leak into the shared table and the
        // other tests. The name must exist in the table, since the result of Find is dereferenced
        // directly.
        auto definition = std::make_shared<ActionDefinition>(*ActionDefinition::GetTable().Find(name));
        for (const auto& [key, value] : values)
            definition->properties.GetOrAdd(key) = Variant(value);
        return definition;
    }
    // One frame of the performance by the boss; true when the action finished.
    bool Perform(Action& action, float dt = kDt)
    {
        // The context lives for this one frame only. The action reports its end through Proceed,
        // which is read back after the update.
        ActionContext context{*simulator, *world, *boss};
        action.UpdatePerform(dt, context);
        return context.Proceed;
    }
    ActorActionSimulator& Actions() const { return simulator->GetActorSimulator().GetActionSimulator(); }
    // With an action left, so that the kind's own checks decide.
    bool Available(Action& action, Actor& actor) const
    {
        // This stays set on the actor after the call, so a test that asks for availability also
        // leaves it with one action.
        actor.ActionsLeft = 1;
        return action.CanPerform(AIActorContext::ForActor(*simulator, *world, actor));
    }
    std::vector<Actor*> Living(const char* definition) const
    {
        // Actors already marked for removal are left out, as are those without a definition, so
        // the result counts only those still taking part.
        std::vector<Actor*> found;
        world->Registry.Actors.ForEach([&](Actor& actor) {
            if (actor.RemovalState == 0 && actor.ActorDef && actor.ActorDef->GetName() == definition)
                found.push_back(&actor);
        });
        return found;
    }
    size_t CountObjects(const char* definition) const
    {
        size_t count = 0;
        world->Registry.GameObjects.ForEach([&](const GameObject& object) {
            // The conditional applies to the whole condition before it: one is added only when the
            // object is both not removed and of the wanted definition.
            count += object.RemovalState == 0 && object.Definition->GetName() == definition ? 1 : 0;
        });
        return count;
    }
    // Gives the instance the boss itself holds. Tests that go through the turn change need this
    // one, because counters and cooldowns are kept for the boss's own actions, not for an action
    // built on the side.
    Action& OwnAction(const char* name) const
    {
        for (const ActionPtr& action : boss->Actions)
            if (action && action->Definition->GetName() == name)
                return *action;
        // A missing action ends the test here instead of handing back a reference to nothing.
        throw std::runtime_error(std::string("no action ") + name);
    }

    static constexpr float kDt = 1.0f / 30.0f;
    Actor* boss = nullptr;
};

// Even a wait of zero costs a frame: the first update only moves the action to the spawning phase,
// and the second creates the actor. A bone that cannot be found falls back to the boss's own
// position.
TEST_F(SpawnActionsTest, WithoutAWaitTheNewcomerComesInTheSecondFrameAtTheActorWhenTheBoneIsMissing)
{
    ActionSpawnActor spawn(Changed("launch_drone", {{"Spawn", "pirate_grunt"},
                                                    {"SpawnWait", "0"},
                                                    {"SpawnWithAirMovement", ""},
                                                    {"SpawnFromBone", "no_such_bone"}}));
    // Checks compare against this count, so they hold whatever grunts the fixture already placed.
    const size_t before = Living("pirate_grunt").size();
    EXPECT_FALSE(Perform(spawn)) << "the wait ends in the first frame";
    EXPECT_EQ(spawn.Phase, ActionSpawnActor::kSpawning);
    EXPECT_EQ(Living("pirate_grunt").size(), before);

    EXPECT_TRUE(Perform(spawn)) << "standing still, it needs no watching";
    ASSERT_EQ(Living("pirate_grunt").size(), before + 1);
    // Relies on the registry visiting the latest actor last.
    const Actor* newcomer = Living("pirate_grunt").back();
    EXPECT_FLOAT_EQ(newcomer->Body.GetPosition().x, boss->Body.GetPosition().x);
    EXPECT_FLOAT_EQ(newcomer->Body.GetPosition().y, boss->Body.GetPosition().y);
    // The record is keyed first by the parent's id, then by the definition's name, and holds the
    // newcomer's id. The limit per parent draws on this bookkeeping.
    EXPECT_EQ(world->Spawns.SpawnedByParent[boss->Id][const_string_ref("pirate_grunt")].count(newcomer->Id),
              1u)
        << "counted under its parent";
    // Back at the waiting phase with no remembered id, the same action object is ready for its
    // next use.
    EXPECT_EQ(spawn.Phase, ActionSpawnActor::kWaiting);
    EXPECT_EQ(spawn.SpawnedId, 0u);
}

TEST_F(SpawnActionsTest, EveryUseWaitsItsTimeAgain)
{
    ActionSpawnActor spawn(Changed(
        "launch_drone", {{"Spawn", "pirate_grunt"}, {"SpawnWait", "0.25"}, {"SpawnWithAirMovement", ""}}));
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        int frames = 0;
        // With steps of 0.1 s the timer goes 0.25, 0.15, 0.05 and then below zero, so the third
        // frame leaves the waiting phase. The bound of 100 keeps a timer that never runs out from
        // hanging the test.
        while (spawn.Phase == ActionSpawnActor::kWaiting && frames < 100) {
            EXPECT_FALSE(Perform(spawn, 0.1f));
            ++frames;
        }
        EXPECT_EQ(frames, 3) << "0.25 s at 0.1 s a frame";
        // The fourth frame spawns and finishes, and it also refills the timer. Without the refill
        // the second pass would not take three frames again.
        EXPECT_TRUE(Perform(spawn));
        EXPECT_FLOAT_EQ(spawn.WaitTimer, 0.25f);
    }
}

TEST_F(SpawnActionsTest, TheSpawnLimitPerParentMakesItUnavailable)
{
    // "pirate_drone" allows two per parent.
    ActionSpawnActor spawn(Changed("launch_drone", {{"SpawnWait", "0"}, {"SpawnWithAirMovement", ""}}));
    for (int drone = 0; drone < 2; ++drone) {
        EXPECT_TRUE(Available(spawn, *boss)) << drone;
        // Two updates make one drone: the first ends the zero wait and the second spawns. After
        // two rounds the boss has used its full allowance.
        Perform(spawn);
        Perform(spawn);
    }
    EXPECT_EQ(Living("pirate_drone").size(), 2u);
    EXPECT_FALSE(Available(spawn, *boss));
}

TEST_F(SpawnActionsTest, ABadAirMovementIsReportedOnceAndNeverAvailable)
{
    // The capture has to be in place before the actions are built, because the bad value is
    // reported by then and not when they perform.
    LogCapture log;
    // Both actions share this one definition, and together they must produce a single line in the
    // log.
    const auto definition = Changed("launch_drone", {{"SpawnWithAirMovement", "2, -1"}});
    ActionSpawnActor first(definition);
    ActionSpawnActor second(definition);
    size_t reports = 0;
    for (const std::string& line : log.Lines())
        reports += line.find("SpawnWithAirMovement") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1u);
    EXPECT_FALSE(Available(first, *boss));
    const size_t drones = Living("pirate_drone").size();
    // Perform does not ask CanPerform first, so this shows that the update itself also refuses to
    // spawn. Forty frames at 1/30 s are about 1.3 s.
    for (int frame = 0; frame < 40; ++frame)
        Perform(second);
    EXPECT_EQ(Living("pirate_drone").size(), drones);
}

// Unlike a newcomer that stands still, one that walks keeps the action running: it is remembered
// in SpawnedId, carries the modifier, and is released when its walk is over.
TEST_F(SpawnActionsTest, AWalkingNewcomerHoldsTheModifierUntilItStops)
{
    ActionSpawnActor spawn(Changed("launch_drone", {{"Spawn", "pirate_grunt"},
                                                    {"SpawnWait", "0"},
                                                    {"SpawnWithAirMovement", ""},
                                                    {"SpawnWithGroundMovement", "300"},
                                                    {"SpawnModifier", "shielded"}}));
    ModifierSimulator& modifiers = Actors().GetModifierSimulator();
    Perform(spawn);
    EXPECT_FALSE(Perform(spawn)) << "the modifier holds the action";
    // The id is still set here because the action is watching the newcomer; the pointer is then
    // used for the rest of the test.
    Actor* newcomer = world->Registry.FindActor(spawn.SpawnedId);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_TRUE(modifiers.HasModifier(*newcomer, "shielded"));
    bool finished = false;
    bool walked = false;
    // At 1/30 s a frame, 600 frames allow 20 s for the walk before the test gives up.
    for (int frame = 0; frame < 600 && !finished; ++frame) {
        // Sampled before the battle frame, since that frame may finish the walk. The action then
        // sees the stopped actor in the same round of the loop, which is how the test pins the end
        // to the right frame.
        const bool wasMoving = newcomer->IsMoving();
        walked = walked || wasMoving;
        Frame(kDt);
        finished = Perform(spawn);
        if (!finished)
            EXPECT_TRUE(modifiers.HasModifier(*newcomer, "shielded")) << frame;
        else
            EXPECT_TRUE(wasMoving || frame == 0) << "it ends in the frame the walk ends";
    }
    ASSERT_TRUE(finished);
    EXPECT_TRUE(walked);
    EXPECT_FALSE(newcomer->IsMoving());
    EXPECT_FALSE(modifiers.HasModifier(*newcomer, "shielded"));
}

TEST_F(SpawnActionsTest, AGroupNeedsASpawnPointAndRoomForEveryMember)
{
    ActionSpawnGroup group(ActionDefinition::GetTable().Find("call_pair")); // a grunt and a drone
    EXPECT_FALSE(Available(group, *boss)) << "no spawn point";
    SpawnPoint({2, 2}, 0);
    EXPECT_TRUE(Available(group, *boss));
    // Registered by hand as the boss's spawns. With the allowance of two drones used up, the group
    // is refused as a whole, although its grunt would still have room.
    for (int drone = 0; drone < 2; ++drone)
        world->Spawns.AddActor(SpawnAt("pirate_drone", {7, 2}), boss->Id);
    EXPECT_FALSE(Available(group, *boss)) << "the drone's share of this parent is used up";
    ActionSpawnGroup unknown(Changed("call_pair", {{"SpawnGroup", "no_such_group"}}));
    EXPECT_FALSE(Available(unknown, *boss));
}

TEST_F(SpawnActionsTest, AGroupComesAfterASecondOfItsAnimation)
{
    ActionSpawnGroup group(ActionDefinition::GetTable().Find("call_pair"));
    SpawnPoint({2, 2}, 0);
    const size_t grunts = Living("pirate_grunt").size();
    int frames = 0;
    // Counts only the unfinished frames. The first sets the timer to one second, and the next four
    // take 0.25 s each; the last of those finishes and is not counted, which leaves 4.
    while (!Perform(group, 0.25f) && frames < 20)
        ++frames;
    EXPECT_EQ(frames, 4) << "the first frame starts the second that four more end";
    EXPECT_EQ(Living("pirate_grunt").size(), grunts + 1);
    EXPECT_EQ(Living("pirate_drone").size(), 1u);
    EXPECT_FLOAT_EQ(group.AnimationTimer, 0.0f);
}

TEST_F(SpawnActionsTest, ReinforcementsWeighTheTurnsSinceTheirLastUse)
{
    // The cast is unchecked, so the sample action of this name must be of this type. The boss's
    // own instance is used because the faction's turn start advances the counter for it.
    auto& call = static_cast<ActionSpawnReinforcements&>(OwnAction("call_reinforcements"));
    EXPECT_EQ(call.CounterKey, "TurnsSinceUse_call_reinforcements");
    const auto weight = [&] {
        // No order counts as a weight of zero, so a missing order shows up as a wrong difference
        // and not as a read from an empty list.
        std::vector<AIOrder> orders;
        call.AddAIOrders(AIActorContext::ForActor(*simulator, *world, *boss), 2, orders);
        return orders.empty() ? 0.0f : orders.back().Weight;
    };
    // Taken before the first use, while the counter is not yet set. The later difference of
    // exactly 3 holds only if a missing counter weighs the same as zero.
    const float unused = weight();
    int frames = 0;
    while (!Perform(call, 0.25f) && frames < 20)
        ++frames;
    EXPECT_EQ(frames, 4);
    // The default of -1 tells a counter that was never written from one that was reset to 0.
    EXPECT_EQ(boss->Properties.GetInt(call.CounterKey, -1), 0) << "reset by the use";
    for (int turn = 0; turn < 3; ++turn)
        Actions().StartFactionTurn("pirates");
    EXPECT_EQ(boss->Properties.GetInt(call.CounterKey, -1), 3);
    EXPECT_FLOAT_EQ(weight() - unused, 3.0f) << "\"BaseWeight\" Linear 1 at x = 3";

    boss->DisabledActions.insert(call.Definition->GetName());
    Actions().StartFactionTurn("pirates");
    EXPECT_EQ(boss->Properties.GetInt(call.CounterKey, -1), 3) << "a disabled action does not count";
}

// Round 1 or being carried is enough, each on its own, to start the cooldown of 2 at the turn
// change; a free actor in round 3 gets none.
TEST_F(SpawnActionsTest, ChildObjectsStartTheirCooldownInTheFirstRoundOrWhenCarried)
{
    struct Case
    {
        const char* name;
        int32_t round;
        bool attached;
        int32_t cooldown; // after the turn change, "Cooldown" 2
    };
    const std::vector<Case> cases = {
        {"free, round 1", 1, false, 2}, {"free, round 3", 3, false, 0}, {"carried, round 3", 3, true, 2}};
    const uint32_t carrier = SpawnAt("pirate_grunt", {1, 2}).Id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Action& release = OwnAction("release_drones");
        // The boss and its action serve every case, so the cooldowns, the round and the
        // attachments are set anew; otherwise the cooldown of the first case would show up in the
        // second.
        boss->Cooldowns.clear();
        world->RoundNumber = c.round;
        world->Attachments.clear();
        if (c.attached)
            world->Attachments[boss->Id] = World::Attachment{carrier, {}};
        Actions().StartFactionTurn("pirates");
        EXPECT_EQ(boss->Cooldowns[release.Id], c.cooldown);
    }
}

TEST_F(SpawnActionsTest, ReleasedChildrenAreCarriedAndCannotReleaseTheirOwn)
{
    ActionSpawnChildObjects release(ActionDefinition::GetTable().Find("release_drones"));
    EXPECT_TRUE(Available(release, *boss));
    // Performing finishes in one frame but only files a request under the boss's id. The drones
    // are made later, during the battle frame below.
    EXPECT_TRUE(Perform(release));
    EXPECT_EQ(simulator->GetAttachmentSimulator().GetRequests(), std::vector<uint32_t>{boss->Id});
    EXPECT_TRUE(Living("pirate_drone").empty()) << "made on the attachments' next update";
    Frame(kDt);
    ASSERT_EQ(Living("pirate_drone").size(), 1u);
    Actor& drone = *Living("pirate_drone").front();
    EXPECT_EQ(world->Attachments.at(drone.Id).CarrierId, boss->Id);
    EXPECT_TRUE(simulator->GetAttachmentSimulator().IsAttached(drone));
    // The same action object is asked again, now for the drone, which is itself attached to a
    // carrier.
    EXPECT_FALSE(Available(release, drone));
}

TEST_F(SpawnActionsTest, AddObjectPlacesAtTheTileCornerOnlyOnANode)
{
    ActionAddObject spill(ActionDefinition::GetTable().Find("spill_oil")); // "oil_patch"
    ASSERT_NE(boss->Node, nullptr);
    EXPECT_TRUE(Perform(spill));
    ASSERT_EQ(CountObjects("oil_patch"), 1u);
    world->Registry.GameObjects.ForEach([&](const GameObject& object) {
        if (object.Definition->GetName() == "oil_patch") {
            // A tile is 120 units wide and 60 high, so a worldTile of {5, 2} puts the object at
            // 600, 120, with no half tile added to reach the middle.
            EXPECT_FLOAT_EQ(object.Body.GetPosition().x, float(boss->Node->worldTile.x * 120));
            EXPECT_FLOAT_EQ(object.Body.GetPosition().y, float(boss->Node->worldTile.y * 60));
        }
    });
    const GraphNode* node = boss->Node;
    // Without a node there is no tile to place on. The action still finishes, so it cannot hold up
    // the turn, and the count stays at one.
    boss->Node = nullptr;
    EXPECT_TRUE(Perform(spill));
    EXPECT_EQ(CountObjects("oil_patch"), 1u) << "nothing placed without a node";

    // Put back because the next action places its actor by the node too.
    boss->Node = node;
    // Blanking the object's name makes the action turn to the "Actor" property, and the scout
    // lands on the same tile corner.
    ActionAddObject recruit(Changed("spill_oil", {{"GameObject", ""}, {"Actor", "pirate_scout"}}));
    ActionContext context{*simulator, *world, *boss};
    recruit.UpdatePerform(kDt, context);
    ASSERT_EQ(Living("pirate_scout").size(), 1u) << "an actor when no object is named";
    EXPECT_FLOAT_EQ(Living("pirate_scout").front()->Body.GetPosition().x, float(node->worldTile.x * 120));
}

} // namespace
} // namespace vek::test
