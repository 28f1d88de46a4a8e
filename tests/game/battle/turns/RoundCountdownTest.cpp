// Traps count rounds out of the fog and fire straight down; with crew near, the camera shows them first.
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/turns/RoundCountdownSimulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceTriggerTrap.h"
#include "game/world/entities/Projectile.h"

#include "../objects/HitFixture.h"

#include <gtest/gtest.h>

namespace vek::test {
namespace {

class RoundCountdownTest : public HitFixture
{
protected:
    RoundCountdownSimulator& Traps() const { return simulator->GetRoundCountdownSimulator(); }
    // Spawns a trap with its own delay and focus range, so two traps in one test can differ. The
    // box is centred on the body, which lets tests treat the trap's position as its box centre.
    GameObject& Trap(int32_t delay, float focusRange, iVector2 tile = {5, 2})
    {
        GameObject& trap =
            *Entities().SpawnGameObject("vent_trap", {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f}, true);
        Redefine(trap, [&](GameObjectDefinition& d) {
            d.trapUpdateRoundDelay = delay;
            d.trapFocusRange = focusRange;
        });
        // Counting starts from zero, so a trap with delay 2 fires on the second round and not
        // earlier.
        trap.TrapCounter = 0;
        simulator->GetPhysicsSimulator().SetCollisionBox(trap, {-30.0f, -30.0f, 60.0f, 60.0f});
        ship->values.push_back(trap.Id);
        return trap;
    }
    // The box is centred on the body here too, so the distance between a trap and a crew member is
    // simply the offset between their positions.
    Actor& Crew(fpVector2 boxCentre)
    {
        Actor& actor = SpawnActor("crew_gunner", boxCentre);
        simulator->GetPhysicsSimulator().SetCollisionBox(actor, {-10.0f, -10.0f, 20.0f, 20.0f});
        return actor;
    }
    size_t Shots() const { return world->Registry.Projectiles.Size(); }
    // Gives the first trap sequence that is not done, or null. The type name is checked before the
    // cast, and a finished sequence no longer counts even while it is still listed.
    SequenceTriggerTrap* Trigger() const
    {
        for (const SequencePtr& sequence : world->Sequences)
            if (sequence->GetTypeName() == "triggerTrap" && !sequence->Done)
                return static_cast<SequenceTriggerTrap*>(sequence.get());
        return nullptr;
    }
};

TEST_F(RoundCountdownTest, ATrapFiresEveryDelayRoundsStraightDown)
{
    GameObject& everyRound = Trap(1, 0.0f);
    GameObject& everySecond = Trap(2, 0.0f, {2, 2});
    const size_t before = Shots();
    Traps().OnRound();
    // In round 1 only the trap with delay 1 fires, and its counter goes back to 0. In round 2 both
    // fire, which makes 1 + 2 = 3 shots in all.
    EXPECT_EQ(Shots(), before + 1);
    EXPECT_EQ(everyRound.TrapCounter, 0);
    EXPECT_EQ(everySecond.TrapCounter, 1);
    Traps().OnRound();
    EXPECT_EQ(Shots(), before + 3);
    EXPECT_EQ(everyRound.TrapCounter, 0);
    EXPECT_EQ(everySecond.TrapCounter, 0);
    world->Registry.Projectiles.ForEach(
        [](const Projectile& shot) { EXPECT_FLOAT_EQ(shot.Body.GetVelocity().x, 0.0f); });
    // A focus range of 0 means that no crew counts as near, so both traps fire directly without a
    // camera sequence.
    EXPECT_EQ(Trigger(), nullptr);
}

TEST_F(RoundCountdownTest, NearIsWithinTheFocusRangeOfTheBoxCentresEqualityIncluded)
{
    GameObject& trap = Trap(1, 600.0f);
    const fpVector2 centre = trap.Body.GetPosition();
    struct Case
    {
        float range;
        fpVector2 offset;
        bool near;
    };
    // The offset (360, 480) is exactly 600 long, so it shows that the straight distance is used
    // and that the limit itself is included; 600.5 is just beyond it. With a range of 0 or less
    // nobody is near, not even crew standing on the trap.
    for (const Case& c : {Case{600.0f, {600.0f, 0.0f}, true}, Case{600.0f, {360.0f, 480.0f}, true},
                          Case{600.0f, {600.5f, 0.0f}, false}, Case{0.0f, {0.0f, 0.0f}, false},
                          Case{-5.0f, {0.0f, 0.0f}, false}}) {
        Redefine(trap, [&c](GameObjectDefinition& d) { d.trapFocusRange = c.range; });
        Actor& crew = Crew(centre + c.offset);
        EXPECT_EQ(Traps().IsPlayerNear(trap), c.near) << c.range << " " << c.offset.x;
        Entities().RemoveEntity(crew, true);
        // The crew member has to be gone before the next case, or a near one would answer for a
        // far one.
        Entities().FlushPendingRemovals();
    }
}

TEST_F(RoundCountdownTest, WithCrewNearTheTrapFiresOnTheCameraAndTheStepLingers)
{
    const Constants& constants = Constants::GetDefault();
    GameObject& trap = Trap(1, 600.0f);
    Crew(trap.Body.GetPosition() + fpVector2(100.0f, 0.0f));
    const size_t before = Shots();
    Traps().OnRound();
    ASSERT_NE(Trigger(), nullptr);
    // The round itself only queues the sequence; the shot waits until the camera has had its time.
    EXPECT_EQ(Shots(), before);
    SequenceTriggerTrap& trigger = *Trigger();
    const float step = 0.05f;
    float elapsed = 0.0f;
    // The limit of 10 seconds keeps a trap that never fires from hanging the test.
    while (!trigger.Fired && elapsed < 10.0f) {
        Frame(step);
        elapsed += step;
    }
    EXPECT_GT(trigger.Elapsed, constants.trapCameraTriggerTime);
    EXPECT_EQ(Shots(), before + 1);
    // Firing does not end the sequence: it goes on for the linger time, counted on top of the
    // trigger time.
    EXPECT_FALSE(trigger.Done);
    while (!trigger.Done && elapsed < 20.0f) {
        Frame(step);
        elapsed += step;
    }
    EXPECT_GE(trigger.Elapsed, constants.trapCameraTriggerTime + constants.trapCameraLingerTime);
}

TEST_F(RoundCountdownTest, ATrapGoneWhileItsStepWaitsDoesNotFireAndTheStepStillEnds)
{
    GameObject& trap = Trap(1, 600.0f);
    Crew(trap.Body.GetPosition());
    Traps().OnRound();
    ASSERT_NE(Trigger(), nullptr);
    // A second hold on the sequence, so its Done flag can still be read after the world lets go of
    // it.
    SequencePtr held;
    for (const SequencePtr& sequence : world->Sequences)
        if (sequence.get() == Trigger())
            held = sequence;
    Entities().RemoveEntity(trap, true);
    Entities().FlushPendingRemovals();
    // Counted after the removal, so any later shot could come only from the waiting sequence.
    const size_t before = Shots();
    // At most 600 frames of 0.05 s, which is 30 seconds.
    for (int frame = 0; frame < 600 && !held->Done; ++frame)
        Frame(0.05f);
    EXPECT_TRUE(held->Done);
    EXPECT_EQ(Shots(), before);
}

TEST_F(RoundCountdownTest, ASkippedStepFiresAndEndsInOneFrame)
{
    GameObject& trap = Trap(1, 600.0f);
    Crew(trap.Body.GetPosition());
    Traps().OnRound();
    ASSERT_NE(Trigger(), nullptr);
    SequenceTriggerTrap& trigger = *Trigger();
    trigger.Skip = true;
    const size_t before = Shots();
    // The update passes no time at all, so firing and ending can come only from Skip and not from
    // the camera's timers.
    Traps().Update(UpdateInfo{0.0f, 0.0, false});
    EXPECT_TRUE(trigger.Fired);
    EXPECT_TRUE(trigger.Done);
    EXPECT_EQ(Shots(), before + 1);
}

TEST_F(RoundCountdownTest, ATrapInTheFogCountsNoRound)
{
    GameObject& trap = Trap(1, 0.0f);
    for (const std::shared_ptr<TileMapLayer>& layer : ship->layers)
        for (uint32_t& cell : layer->cells)
            cell &= ~TileCell::kHoleOrNoFog;
    // Clear here means that the cell lacks the bit just removed, so the trap now stands in the
    // fog; it does not mean an open view.
    ASSERT_TRUE(world->IsEntityTileClear(trap, false));
    const size_t before = Shots();
    Traps().OnRound();
    // The shot count is the telling check: with a delay of 1 the counter would be back at 0 after
    // firing as well.
    EXPECT_EQ(Shots(), before);
    EXPECT_EQ(trap.TrapCounter, 0);
}

} // namespace
} // namespace vek::test
