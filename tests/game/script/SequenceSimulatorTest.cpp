/*
 * Checks the queue of script sequences in world.Sequences, which the sequence simulator fills
 * through its Queue calls and works off in Update. The head gets the frame's time and may finish,
 * while those behind it wait with their clocks at rest; finished sequences are then taken out
 * wherever they stand. The fixture wires up a session, world, interface and owning simulator by
 * hand, and Frames drives only the sequence simulator, so each test decides how many frames pass.
 */
#include "game/script/SequenceSimulator.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/hud/UserInterface.h"
#include "game/script/ScriptTypes.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/script/sequences/SequenceSelfDestruct.h"
#include "game/script/sequences/SequenceSpawn.h"
#include "game/script/sequences/SequenceTeleport.h"
#include "game/script/sequences/SequenceTriggerTrap.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/script/sequences/SequenceWait.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include "../../support/SampleEntityKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class SequenceSimulatorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Both steps fill shared tables that the tests look up by name: AddActor needs
        // "crew_gunner", and CreateSequence needs the registered kinds.
        test::LoadSampleEntityKinds();
        RegisterSequenceTypes();
    }

    // AddActor draws on the global generator, so it must exist before a test body runs; the fixed
    // seed makes runs repeatable. The members below are constructed earlier still, before this
    // call.
    void SetUp() override { Random::InitGlobal(7); }
    void TearDown() override
    {
        // Members are destroyed after TearDown, so the queue is emptied here while the generator
        // still exists.
        world.Sequences.clear();
        Random::ShutdownGlobal();
    }

    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            sequences.Update(UpdateInfo{dt, 0.0, false});
    }
    Actor& AddActor()
    {
        auto actor =
            std::make_unique<Actor>(ActorDefinition::GetTable().Find("crew_gunner"), Random::GetGlobal());
        // The id is assigned before the world takes ownership. After the move the local pointer is
        // empty, so callers get the reference that AddEntity returns.
        world.AssignEntityId(*actor);
        return static_cast<Actor&>(world.AddEntity(std::move(actor)));
    }
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const SequencePtr& sequence : world.Sequences)
            kinds.push_back(sequence->GetTypeName());
        return kinds;
    }

    // Declaration order matters: each object takes references to ones above it, and C++ constructs
    // members from top to bottom and destroys them in reverse.
    GameSession session{std::make_shared<Persistent>()};
    World world{&session};
    SystemComponents components;
    UserInterface hud{components, world};
    Simulator owner{world, hud};
    SequenceSimulator sequences{owner, world};
};

// A wait of 0.5 s at frames of 0.125 s ends on the fourth frame, and only then lets its actor go; the
// sequence behind it starts its clock on the next frame.
TEST_F(SequenceSimulatorTest, AWaitEndsOnTheFrameItsClockReachesItsSeconds)
{
    Actor& actor = AddActor();
    sequences.QueueWait(actor.Id, "next round", 0.5f);
    // The reference outlives the removal of the wait in front, because the queue holds shared
    // pointers and erasing one does not move the sequence objects.
    Sequence& behind = sequences.QueueProjectile();
    EXPECT_TRUE(actor.Waiting);
    EXPECT_EQ(world.Sequences[0]->Label, "next round");
    Frames(3, 0.125f);
    EXPECT_TRUE(actor.Waiting);
    EXPECT_EQ(behind.Elapsed, 0.0f) << "only the head's clock runs";
    Frames(1, 0.125f);
    EXPECT_FALSE(actor.Waiting);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"projectile"}) << "the finished wait left the queue";
    Frames(1, 0.125f);
    EXPECT_EQ(behind.Elapsed, 0.125f);
}

TEST_F(SequenceSimulatorTest, ASkippedWaitEndsAtOnce)
{
    Actor& actor = AddActor();
    sequences.QueueWait(actor.Id, "", 10.0f).Skip = true;
    // This wait has no Skip set and stays, so the count of 1 shows that only the skipped one
    // ended, after 0.01 s of its 10 s.
    sequences.QueueWait(0, "", 10.0f);
    Frames(1, 0.01f);
    EXPECT_FALSE(actor.Waiting);
    EXPECT_EQ(world.Sequences.size(), 1u);
}

// What one frame does to a head of each behaviour.
TEST_F(SequenceSimulatorTest, TheHeadsClockAndItsEndByKind)
{
    struct Case
    {
        const char* kind;
        float elapsed;
        bool finished;
    };
    // There are three outcomes after a frame of 0.25 s: the clock runs and the sequence ends, the
    // clock runs and it stays, or the clock stands still and it stays. The sequences are created
    // bare, with no actors or targets filled in, so the table holds for that state.
    const std::vector<Case> cases = {
        {"board", 0.25f, true},         {"evac", 0.25f, true},         {"conversation", 0.25f, false},
        {"camera", 0.25f, true},        {"evacIntro", 0.25f, true},    {"objective", 0.25f, true},
        {"event", 0.25f, true},         {"victory", 0.0f, false},      {"endGame", 0.0f, false},
        {"newGamePlus", 0.0f, false},   {"turn", 0.25f, false},        {"spawn", 0.25f, false},
        {"selfDestruct", 0.25f, false}, {"triggerTrap", 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        world.Sequences = {CreateSequence(c.kind)};
        // This copy shares ownership, so Elapsed and Done can still be read after the update has
        // dropped a finished head from the queue.
        const SequencePtr head = world.Sequences[0];
        Frames(1, 0.25f);
        EXPECT_EQ(head->Elapsed, c.elapsed);
        EXPECT_EQ(head->Done, c.finished);
        EXPECT_EQ(world.Sequences.size(), c.finished ? 0u : 1u);
    }
}

TEST_F(SequenceSimulatorTest, FinishedSequencesLeaveWhereverTheyStand)
{
    sequences.QueueAlarm();
    // Marked done by hand while it stands second, behind an alarm that does not finish in this
    // frame, so it never has to become the head to be removed.
    sequences.QueueTurnEvent(SequenceTurn::kRoundStart, "round").Done = true;
    sequences.QueueEndGame();
    Frames(1, 0.1f);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"alarm", "endGame"}));
}

TEST_F(SequenceSimulatorTest, TheQueueingCallsFillTheirKinds)
{
    Actor& actor = AddActor();
    const SequenceTurn& turn = sequences.QueueTurn(SequenceTurn::kNextActor, actor.Id, 1, "next actor id");
    EXPECT_EQ(turn.Kind, SequenceTurn::kNextActor);
    EXPECT_EQ(turn.ActorId, actor.Id);
    EXPECT_EQ(turn.Step, 1);
    EXPECT_EQ(sequences.QueueSelfDestruct().Duration, 2.0f);
    // The references returned by the Queue calls point at the queued objects themselves. No frame
    // runs in this test, so they keep the values the calls gave them.
    EXPECT_EQ(sequences.QueueTriggerTrap(actor).EntityId, actor.Id);
    const SequenceActorEffect& effect = sequences.QueueActorEffectDefault(actor, "shrug");
    EXPECT_EQ(effect.ActorId, actor.Id);
    EXPECT_EQ(effect.EffectKind, 4);
    EXPECT_EQ(effect.Duration, Constants::GetDefault().actorEffectCameraLingerTime);
    const SequenceSpawn& spawn = sequences.QueueSpawn(actor, {3, 4}, 4, "spawn", 700.0f);
    // The actor passed first is recorded by id as the spawn point, apart from the ids of those
    // spawned.
    EXPECT_EQ(spawn.SpawnPointId, actor.Id);
    EXPECT_EQ(spawn.SpawnedIds, (std::vector<uint32_t>{3, 4}));
    const SequenceTeleport& teleport = sequences.QueueTeleport(
        actor, iVector2(5, 2), const_string_ref("vanish"), const_string_ref("appear"), {});
    EXPECT_EQ(teleport.TargetTile, iVector2(5, 2));
    EXPECT_EQ(teleport.AppearEffect, const_string_ref("appear"));
    sequences.QueueBoard();
    sequences.QueueNewGamePlus();
    // With no update in between, the queue still holds all eight in the order of the calls.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"turn", "selfDestruct", "triggerTrap", "actorEffect",
                                                 "spawn", "teleport", "board", "newGamePlus"}));
}

} // namespace
} // namespace vek
