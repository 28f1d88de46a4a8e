/*
 * Builds small scenes of loose plates and static walls, steps the battle's physics over them and
 * reads back the bodies. Run advances m_time and hands each frame to the simulator, whose clock
 * cuts frame time into fixed steps, so a short frame may move nothing and the shown position is
 * blended between two steps. A push made at once takes effect in the next step, while a deferred
 * one waits for ApplyQueued, which Run does not call. The walls belong to the fixture, not to the
 * world, so their bodies must be destroyed while the Box2D world still stands. Random::GetGlobal
 * and the debug flags are reached through static calls and outlive a single scene.
 */
#include "engine/foundation/math/Easing.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/world/entities/PhysicalObject.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/PhysicsBodies.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

using test::GiveBoxBody;

// A piece of hull or a door for the debris to meet: a static body that is no loose object.
class Wall : public Entity
{
public:
    Wall() : Entity(EntityType::TileMap, Random::GetGlobal()) {}
};

// A plate's centre on the floor at 600: half its height and the skins of 0.01 m of both boxes above.
constexpr float kRestingY = 600.0f - 6.0f - 2.4f;

// Loose debris over a floor of the hull's kind, stepped by the battle's physics alone.
class PhysicsStepTest : public test::BattleFixture
{
protected:
    // The last test calls TearDown and SetUp by hand to get a second world, so the pair must be
    // able to run more than once within a test.
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }
    void TearDown() override
    {
        // The walls' bodies go before the world that holds them.
        for (const std::unique_ptr<Wall>& wall : m_walls)
            world->Physics.GetBox2DWorld().DestroyBody(wall->Body.BoxBody);
        // Emptied so that a second TearDown in the same test does not destroy bodies of a world
        // that is already gone.
        m_walls.clear();
        BattleFixture::TearDown();
    }

    PhysicsSimulator& Physics() const { return simulator->GetPhysicsSimulator(); }
    void AddWall(const fpRect& box)
    {
        // Held by pointer, so a wall keeps its address when the vector grows under later calls.
        m_walls.push_back(std::make_unique<Wall>());
        GiveBoxBody(world->Physics, *m_walls.back(), box, PhysicsSimulator::kInterior, b2_staticBody);
    }
    PhysicalObject& AddDebris(fpVector2 position)
    {
        return *Entities().SpawnPhysicalObject("debris_plate", position, true);
    }
    void Run(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i) {
            // The time is summed here and not reset between calls, so several runs in one test
            // form one continuous timeline.
            m_time += dt;
            Physics().Step(UpdateInfo{dt, m_time, false});
        }
    }

    std::vector<std::unique_ptr<Wall>> m_walls;
};

TEST_F(PhysicsStepTest, DebrisFallsAndRestsOnTheFloor)
{
    // The box spans y 600 to 660. Y grows downwards, so 600 is the side the debris lands on.
    AddWall({0.0f, 600.0f, 1200.0f, 60.0f});
    PhysicalObject& debris = AddDebris({600.0f, 300.0f});
    ASSERT_NE(debris.Body.BoxBody, nullptr);
    EXPECT_EQ(debris.Body.BoxBody->GetType(), b2_dynamicBody);
    // Four seconds leave room for the fall of about 290 px and for the half second of stillness
    // Box2D wants before it puts a body to sleep. The expected height is 600 - 6 - 2.4 = 591.6.
    Run(240, 1.0f / 60.0f);
    // The plate is 12 px high round its centre: it lies on the floor's top, less both polygons' skins.
    EXPECT_NEAR(debris.Body.GetPosition().y, kRestingY, 1.0f);
    EXPECT_NEAR(debris.Body.GetPosition().x, 600.0f, 1.0f);
    EXPECT_FALSE(debris.Body.BoxBody->IsAwake());
}

TEST_F(PhysicsStepTest, ASleepingBodyIsShownWhereItRestsOrWhereItIsPut)
{
    AddWall({0.0f, 600.0f, 1200.0f, 60.0f});
    PhysicalObject& debris = AddDebris({600.0f, 300.0f});
    Run(240, 1.0f / 60.0f);
    ASSERT_FALSE(debris.Body.BoxBody->IsAwake());
    // Within the last step's crawl below Box2D's sleeping speed.
    EXPECT_TRUE(debris.Body.DisplayPosition.EqualsWithin(debris.Body.GetPosition(), 0.05f));
    // The new place is at resting height on the same floor, so nothing should start to fall. The
    // display has to follow although the body sleeps and no step moves it.
    debris.Body.SetPosition({300.0f, kRestingY});
    Run(1, 1.0f / 60.0f);
    EXPECT_FALSE(debris.Body.BoxBody->IsAwake());
    EXPECT_TRUE(debris.Body.DisplayPosition.EqualsWithin({300.0f, kRestingY}, 1e-3f));
}

TEST_F(PhysicsStepTest, DisplayLiesBetweenTheLastTwoSteps)
{
    // No floor here: the plate falls freely, so its last two steps differ and there is something
    // to blend.
    PhysicalObject& debris = AddDebris({600.0f, 0.0f});
    Run(1, 0.01f);
    // Shorter than a step: no Box2D step, the display stays where the body is.
    EXPECT_TRUE(debris.Body.GetPosition().EqualsWithin({600.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(debris.Body.DisplayPosition.EqualsWithin({600.0f, 0.0f}, 1e-3f));
    Run(6, 1.0f / 30.0f);
    const PhysicsBody& body = debris.Body;
    const float alpha = Physics().GetClock().GetAlpha();
    // With an alpha of 0 the display would equal the previous position and the strict comparisons
    // below could not hold.
    ASSERT_GT(alpha, 0.0f);
    ASSERT_GT(body.GetPosition().y, body.PreviousPosition.y);
    // Alpha is the share of the way from the previous to the current position: 0.25 between 10 and
    // 14 would show 11.
    EXPECT_NEAR(body.DisplayPosition.y,
                body.PreviousPosition.y + alpha * (body.GetPosition().y - body.PreviousPosition.y), 1e-3f);
    EXPECT_GT(body.DisplayPosition.y, body.PreviousPosition.y);
    EXPECT_LT(body.DisplayPosition.y, body.GetPosition().y);
}

TEST_F(PhysicsStepTest, EmbeddedDebrisLeavesTheWallOthersStayOnIt)
{
    AddWall({0.0f, 600.0f, 1200.0f, 60.0f});
    // A plate centred at 605 reaches from 599 to 611, so it starts overlapping the floor's top at
    // 600. The flag is set by hand, as nothing has thrown this plate into the wall.
    PhysicalObject& embedded = AddDebris({300.0f, 605.0f});
    embedded.Body.Embedded = true;
    // The control: it starts clear above the same floor, without the flag, and must be stopped by
    // it.
    PhysicalObject& resting = AddDebris({900.0f, 560.0f});
    Run(90, 1.0f / 30.0f);
    // Let through for as long as the first touch lasts, so it falls out below the wall.
    EXPECT_GT(embedded.Body.GetPosition().y, 700.0f);
    // The flag is dropped once the plate is out of the wall, so a later wall would stop it like
    // other debris.
    EXPECT_FALSE(embedded.Body.Embedded);
    EXPECT_NEAR(resting.Body.GetPosition().y, kRestingY, 1.0f);
}

TEST_F(PhysicsStepTest, AnExplosionSpinsWhatLiesAtItsCentreAndPushesTheRestAway)
{
    // Without gravity, the velocities read below come from the explosion alone.
    world->Physics.GetBox2DWorld().SetGravity({0.0f, 0.0f});
    PhysicalObject& centre = AddDebris({600.0f, 300.0f});
    PhysicalObject& right = AddDebris({660.0f, 300.0f});
    // 300 px from the centre and so outside the reach of 120 px, whereas the plate before it, at
    // 60 px, is inside.
    PhysicalObject& far = AddDebris({900.0f, 300.0f});
    Physics().Explode({600.0f, 300.0f}, PhysicsSimulator::kDebris, kEasingLinear, false, 120.0f, 5000.0f);
    Run(1, FixedStepClock::kStep);
    // A body exactly at the centre has no direction to be pushed in, so it gets a spin in place of
    // a speed.
    EXPECT_TRUE(centre.Body.GetVelocity().EqualsWithin({0.0f, 0.0f}, 1e-3f));
    EXPECT_NE(centre.Body.GetAngularVelocity(), 0.0f);
    EXPECT_GT(right.Body.GetVelocity().x, 0.0f);
    // The plate lies at the explosion's own height, so a push straight away from the centre has no
    // vertical part.
    EXPECT_NEAR(right.Body.GetVelocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(far.Body.GetVelocity(), fpVector2(0.0f, 0.0f));
}

TEST_F(PhysicsStepTest, TheDebugShakeJoltsLooseBodiesNearTheViewOnce)
{
    world->Physics.GetBox2DWorld().SetGravity({0.0f, 0.0f});
    world->ViewRect = {0.0f, 0.0f, 1200.0f, 600.0f};
    PhysicalObject& near = AddDebris({600.0f, 300.0f});
    PhysicalObject& far = AddDebris({5000.0f, 300.0f});
    // The flag is reached through a static call, not through this world's simulator. The step must
    // clear it, or it would carry over into later steps and tests.
    PhysicsSimulator::GetDebugFlags().shake = true;
    Run(1, FixedStepClock::kStep);
    EXPECT_FALSE(PhysicsSimulator::GetDebugFlags().shake);
    // Neither the direction nor the strength of the jolt is fixed, so the test asks just for some
    // movement.
    EXPECT_NE(near.Body.GetVelocity(), fpVector2(0.0f, 0.0f));
    EXPECT_EQ(far.Body.GetVelocity(), fpVector2(0.0f, 0.0f));
    // Served once: the next step leaves the body's speed as it was.
    const fpVector2 velocity = near.Body.GetVelocity();
    Run(1, FixedStepClock::kStep);
    EXPECT_TRUE(near.Body.GetVelocity().EqualsWithin(velocity, 1e-3f));
}

TEST_F(PhysicsStepTest, QueuedPushesWaitForTheFrameEndAndSkipGoneEntities)
{
    world->Physics.GetBox2DWorld().SetGravity({0.0f, 0.0f});
    PhysicalObject& kept = AddDebris({600.0f, 300.0f});
    PhysicalObject& gone = AddDebris({900.0f, 300.0f});
    // The last argument defers the push. Both entities get one, so the queue still holds an entry
    // for the second when that entity is removed.
    Physics().ApplyImpulse(kept, {100.0f, 0.0f}, kept.Body.GetPosition(), true);
    Physics().ApplyImpulse(gone, {100.0f, 0.0f}, gone.Body.GetPosition(), true);
    // Set off 40 px to the left of the kept plate, so this deferred explosion pushes it the same
    // way as the impulse and the two cannot cancel out.
    Physics().Explode({560.0f, 300.0f}, PhysicsSimulator::kDebris, kEasingOne, true, 120.0f, 5000.0f);
    world->RemoveEntity(gone, true);
    world->FlushRemovals();
    // A step by itself must not empty the queue: the plate stays still until ApplyQueued is
    // called.
    Run(1, FixedStepClock::kStep);
    EXPECT_EQ(kept.Body.GetVelocity(), fpVector2(0.0f, 0.0f));

    Physics().ApplyQueued();
    Run(1, FixedStepClock::kStep);
    const float pushed = kept.Body.GetVelocity().x;
    EXPECT_GT(pushed, 0.0f);
    // Emptied: a second application pushes nothing more.
    Physics().ApplyQueued();
    Run(1, FixedStepClock::kStep);
    EXPECT_FLOAT_EQ(kept.Body.GetVelocity().x, pushed);
}

TEST_F(PhysicsStepTest, KnocksSoundByTheirImpulseOnlyAfterTheCooldown)
{
    AddWall({0.0f, 600.0f, 1200.0f, 60.0f});
    PhysicalObject& debris = AddDebris({600.0f, 200.0f});
    // Drops requests made while the scene was set up, so that the sizes compared below count
    // knocks alone.
    session->soundRequests.clear();
    std::vector<double> times;
    for (int i = 0; i < 180; ++i) {
        Run(1, 1.0f / 60.0f);
        // At most one time is noted per frame. Two knocks in one frame would leave the list a step
        // behind, and the next frame would then add a time too close to the last, which the
        // cooldown check below catches.
        if (session->soundRequests.size() > times.size())
            times.push_back(Physics().GetClock().GetClock());
    }
    // Stops the test here when nothing sounded, since front() on an empty list is undefined.
    ASSERT_FALSE(session->soundRequests.empty());
    const SoundRequest& knock = session->soundRequests.front();
    EXPECT_EQ(knock.cue, "debris_clank");
    EXPECT_GT(knock.volume, 0.0f);
    EXPECT_LE(knock.volume, 1.0f);
    // At the centre of the plate's bounds, which lie round its position.
    EXPECT_NEAR(knock.x, 600.0f, 1.0f);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i] - times[i - 1], debris.Definition->collisionSoundCooldown) << i;
}

TEST_F(PhysicsStepTest, TileQueriesAnswerWhatStandsOnTheTile)
{
    // A door box reaching over two tiles stands on the tile of its position only.
    m_walls.push_back(std::make_unique<Wall>());
    Wall& door = *m_walls.back();
    // The id is given by hand because the door is never added to the world; the queries have to
    // find it through its body.
    door.Id = 900;
    // The box covers x 130 to 330 and, with tiles 120 px wide, reaches into columns 1 and 2. Its
    // kinds hold the bits 4 and 1, so a search for 8 misses it.
    GiveBoxBody(world->Physics, door, {130.0f, 70.0f, 200.0f, 40.0f}, 4 | 1, b2_staticBody);

    struct Case
    {
        iVector2 tile;
        uint32_t kinds;
        uint32_t excluded;
        uint32_t id;
    };
    const Case cases[] = {
        {{1, 1}, 4, 0, 900}, {{2, 1}, 4, 0, 0}, {{1, 1}, 4, 900, 0}, {{1, 1}, 8, 0, 0}, {{5, 5}, 4, 0, 0}};
    // The cases in turn: found, the neighbouring tile it merely overlaps, left out by its own id,
    // wrong kind, and a tile with nothing on it.
    for (const Case& c : cases) {
        // A start value that is neither answer shows that a miss writes 0 and does not leave the
        // caller's value standing.
        uint32_t id = 77;
        EXPECT_EQ(Physics().FindEntityAtTile(c.tile, c.kinds, c.excluded, id), c.id != 0) << c.tile.x;
        EXPECT_EQ(id, c.id) << c.tile.x << " " << c.excluded;
    }
    EXPECT_TRUE(Physics().QueryTile({1, 1}, 4));
    // The door is no actor, whatever its kind bits.
    EXPECT_EQ(Physics().FindActorOnTile({1, 1}), nullptr);
    std::vector<Entity*> actors;
    EXPECT_FALSE(Physics().CollectActorsInRect({0.0f, 0.0f, 600.0f, 300.0f}, actors));
    std::vector<Entity*> doors;
    // The kind fits here but the place does not, while the query before it had the right place and
    // no actor.
    EXPECT_FALSE(Physics().QueryEntitiesInRect({600.0f, 600.0f, 10.0f, 10.0f}, 4, doors));
}

TEST(ImpactVolumeTest, RisesFromTheQuietToTheLoudThreshold)
{
    struct Case
    {
        float impulse;
        float volume;
    };
    // Between the thresholds the volume rises in a straight line, (15 - 10) / (20 - 10) = 0.5, and
    // outside them it is held at 0 and 1.
    const Case cases[] = {{5.0f, 0.0f}, {10.0f, 0.0f}, {15.0f, 0.5f}, {20.0f, 1.0f}, {40.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PhysicsSimulator::ImpactVolume(c.impulse, {10.0f, 20.0f}), c.volume) << c.impulse;
    // Equal thresholds do not divide by zero.
    EXPECT_FLOAT_EQ(PhysicsSimulator::ImpactVolume(10.0f, {10.0f, 10.0f}), 1.0f);
}

TEST_F(PhysicsStepTest, TheSameSeedGivesBitIdenticalPositions)
{
    // One whole scene from an empty world to its final positions, so that both runs create walls
    // and plates in the same order.
    const auto run = [this] {
        AddWall({0.0f, 600.0f, 1200.0f, 60.0f});
        std::vector<PhysicalObject*> pieces;
        // Spreads the plates over four heights: number 5 starts at x 200 and y 130. All twelve
        // begin within the explosion's 300 px.
        for (int i = 0; i < 12; ++i)
            pieces.push_back(&AddDebris({100.0f + 20.0f * float(i), 100.0f + 30.0f * float(i % 4)}));
        Physics().Explode({200.0f, 200.0f}, PhysicsSimulator::kDebris, kEasingQuadratic, false, 300.0f,
                          8000.0f);
        Run(120, 1.0f / 60.0f);
        // Copied out as values, because the plates themselves are gone after TearDown.
        std::vector<fpVector2> positions;
        for (PhysicalObject* piece : pieces)
            positions.push_back(piece->Body.DisplayPosition);
        return positions;
    };
    const std::vector<fpVector2> first = run();
    TearDown();
    SetUp();
    // The fixture's time is set back by hand, so that the second run passes the same times to the
    // simulator.
    m_time = 0.0;
    // Compared without a tolerance: one rounding difference in any step would grow through the
    // collisions and show here.
    EXPECT_EQ(run(), first);
}

} // namespace
} // namespace vek
