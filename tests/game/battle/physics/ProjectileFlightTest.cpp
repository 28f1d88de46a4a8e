// The flight of a shot: straight segments, ricochets and their limits, the trace's ends and the integrator.
#include "game/battle/physics/ProjectileIntegrator.h"

#include "ProjectileFixture.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/world/entities/Door.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek::test {
namespace {

// Unit length, so the expected distances below are the flight's own pixels along x.
constexpr fpVector2 kRight{1.0f, 0.0f};

class ProjectileFlightTest : public ProjectileFixture
{
};

TEST_F(ProjectileFlightTest, AShotRicochetsUntilItsDistanceOrItsBounceLimitThenStopsAtTheNextWall)
{
    // Distance and MaxBounces both only forbid the next ricochet; neither stops the shot in
    // mid-air. With 2000 px the walls come after 540, 1497 and 2454 px, so the shot bounces at the
    // first two and ends at the third. With 100000 px the distance never runs out and the limit of
    // 3 decides.
    struct Case
    {
        float distance;
        int32_t maxBounces;
        int32_t bounces;
    };
    // From the room's middle the first wall is 540 px away, every further leg 957 px.
    const Case cases[] = {{0.0f, 5, 0}, {2000.0f, 5, 2}, {100000.0f, 3, 3}, {100000.0f, 0, 0}};
    for (const Case& each : cases) {
        const Projectile& shot = Trace(Round([&](ProjectileDefinition& definition) {
                                           definition.Distance = each.distance;
                                           definition.MaxBounces = each.maxBounces;
                                       }),
                                       At(4.5f, 2.5f), kRight);
        SCOPED_TRACE(each.distance);
        EXPECT_EQ(shot.Bounces, each.bounces);
        // The list is compared whole, so an extra event, or an end recorded beside the last
        // bounce, fails the case as well as a wrong count.
        std::vector<int32_t> kinds = {ProjectileEvent::kLaunch};
        kinds.insert(kinds.end(), size_t(each.bounces), ProjectileEvent::kBounce);
        kinds.push_back(ProjectileEvent::kEnd);
        EXPECT_EQ(Kinds(shot), kinds);
        const ProjectileEvent& end = shot.Events.back();
        EXPECT_EQ(end.TileMapId, ship->Id) << "ended at a wall";
        // Every bounce reverses the flight. After an even number the shot flies right and meets
        // the wall at column 9, whose normal points left; after an odd number it meets the one at
        // column 1.
        EXPECT_FLOAT_EQ(end.Normal.x, each.bounces % 2 == 0 ? -1.0f : 1.0f);
        // The shot stops 1.5 px before the wall it met.
        EXPECT_NEAR(EventPoint(shot, shot.Events.size() - 1).x,
                    (each.bounces % 2 == 0 ? At(9, 0).x - 1.5f : At(1, 0).x + 1.5f), 0.01f);
        EXPECT_FALSE(Removed(shot)) << "a trace removes nothing";
    }
}

TEST_F(ProjectileFlightTest, AHitAtTheVeryStartOfASegmentEndsTheFlightThoughABounceIsAllowed)
{
    // The start lies exactly on the face of the right wall and the flight points into it. The
    // distance would still allow a ricochet, but a bounce there would turn the shot round without
    // its having moved, so launch and end are the only events, at time zero.
    const Projectile& shot =
        Trace(Round([](ProjectileDefinition& definition) { definition.Distance = 100000.0f; }),
              At(9.0f, 2.5f), kRight);
    EXPECT_EQ(Kinds(shot), (std::vector<int32_t>{ProjectileEvent::kLaunch, ProjectileEvent::kEnd}));
    EXPECT_EQ(shot.Bounces, 0);
    EXPECT_FLOAT_EQ(shot.TravelTime, 0.0f);
}

TEST_F(ProjectileFlightTest, ATraceEndsAtItsDistanceAndAStaticOneAfterItsStepLimit)
{
    // The shot is made with Shoot and prepared by hand, because TraceLength has to be set between
    // the two. The wall is 900 px away, so 300 px end in open air.
    Projectile& shot = Shoot(Round(), At(1.5f, 2.5f), kRight, Projectile::kTraced);
    shot.TraceLength = 300.0f;
    ASSERT_TRUE(Projectiles().PrepareLaunch(shot, nullptr));
    // The upper bound is the tighter one: the last step has to be cut to the trace's length and
    // may not run on to its own end.
    EXPECT_GE(shot.TravelDistance, 300.0f - 0.01f);
    EXPECT_LE(shot.TravelDistance, 300.0f + 0.001f);
    EXPECT_EQ(Kinds(shot), (std::vector<int32_t>{ProjectileEvent::kLaunch})) << "a trace limit is no event";

    // Nothing ends a shot that never moves and has no time limit but the trace's own bound.
    Projectile& still = Shoot(Round([](ProjectileDefinition& definition) { definition.Static = true; }),
                              At(1.5f, 2.5f), kRight, Projectile::kTraced);
    ASSERT_TRUE(Projectiles().PrepareLaunch(still, nullptr));
    ASSERT_FALSE(still.Events.empty());
    EXPECT_EQ(still.Events.back().Kind, ProjectileEvent::kEnd);
    // A zero normal tells an end in the air from one at a wall, where it is 1 or -1.
    EXPECT_FLOAT_EQ(still.Events.back().Normal.x, 0.0f);
    // The time is a sum of many float steps, hence the wide tolerance.
    EXPECT_NEAR(still.TravelTime, ProjectileSimulator::kMaxTraceSteps * ProjectileSimulator::kTraceStep,
                0.05f);
}

TEST_F(ProjectileFlightTest, AShotsLifeEndsItsTraceAndAnswersFalseWhenTheTraceStoppedFirst)
{
    struct Case
    {
        // Zero sets no time limit for the trace.
        float maxTraceTime;
        bool answer;
    };
    // Alone the life ends the flight within the stepping; when the trace's own time limit stops the
    // stepping first, the life's end comes after it.
    for (const Case& each : {Case{0.0f, true}, Case{0.1f, false}}) {
        Projectile& shot = Shoot(Round([&](ProjectileDefinition& definition) {
                                     definition.Life = 0.1f;
                                     definition.MaxTraceTime = each.maxTraceTime;
                                     definition.MuzzleSpeed = 100.0f;
                                 }),
                                 At(1.5f, 2.5f), kRight, Projectile::kTraced);
        // The longest length is asked for, so that it cannot end the trace before the life does.
        shot.TraceLength = ProjectileSimulator::kMaxTravel;
        // The answer tells only whether the flight ended within the stepping. In both cases the
        // end is recorded and the shot has gone its 100 px/s for 0.1 s, which is 10 px.
        EXPECT_EQ(Projectiles().PrepareLaunch(shot, nullptr), each.answer);
        EXPECT_EQ(shot.Events.back().Kind, ProjectileEvent::kEnd);
        EXPECT_NEAR(shot.TravelDistance, 10.0f, 0.01f);
    }
}

TEST_F(ProjectileFlightTest, AGravityArcWithoutDragStaysOnTheParabola)
{
    // The fastest the shot gets is about 854 px/s, after two seconds, so this limit never bends
    // the arc.
    ProjectileDefinition definition;
    definition.MaxSpeed = 100000.0f;
    const fpVector2 gravity(0.0f, 600.0f);
    const ProjectileIntegrator integrator(definition, gravity);
    IntegratorRK4<fpVector2>::State state{{0.0f, 0.0f}, {300.0f, -400.0f}};
    float time = 0.0f;
    for (int step = 0; step < 40; ++step) {
        // Each step starts from the last one's result, so errors would add up over the two
        // seconds. A fourth-order step is exact for constant acceleration, which leaves only
        // rounding: after the first step x is 15 and y is -20 + 0.75 = -19.25.
        state = integrator.Step(state, 0.05f);
        time += 0.05f;
        const fpVector2 exact(300.0f * time, -400.0f * time + 0.5f * 600.0f * time * time);
        ASSERT_NEAR(state.position.x, exact.x, 0.01f) << time;
        ASSERT_NEAR(state.position.y, exact.y, 0.01f) << time;
    }
}

TEST_F(ProjectileFlightTest, AStraightShotMovesInStepsOfItsVelocity)
{
    Projectile& shot = Shoot(Round(), At(1.5f, 2.5f), kRight, Projectile::kTraced);
    fpVector2 position = shot.Body.GetPosition();
    // Step moves the position handed to it, a copy of the body's, and the check reads that copy:
    // 1400 px/s for 0.05 s make 70 px.
    Projectiles().Step(shot, position, 0.05f);
    EXPECT_FLOAT_EQ(position.x - At(1.5f, 2.5f).x, 1400.0f * 0.05f);
    EXPECT_FLOAT_EQ(shot.Velocity.x, 1400.0f);
    EXPECT_FLOAT_EQ(position.y, At(1.5f, 2.5f).y);
}

TEST_F(ProjectileFlightTest, ASegmentStartingInsideAnObjectHitsItAtOnce)
{
    GameObject& crate = Crate(At(4.5f, 2.5f));
    Projectile& shot = Trace(Round(), At(4.5f, 2.5f), kRight);
    ASSERT_GE(shot.Events.size(), 2u);
    EXPECT_EQ(shot.Events[1].Kind, ProjectileEvent::kHit);
    EXPECT_EQ(shot.Events[1].EntityId, crate.Id);
    // PointIndex leads from the event to its point on the recorded path. Time zero there shows
    // that the hit came at the start and not on leaving the crate.
    EXPECT_FLOAT_EQ(shot.RecordedPath[size_t(shot.Events[1].PointIndex)].Time, 0.0f);
}

TEST_F(ProjectileFlightTest, OnlyARaisedPopUpCoverStopsAShot)
{
    // 0 raised; 1, 2 and 3 lowered (for a walker on its way, for nobody, for one on its tile).
    for (const int32_t state : {0, 1, 2, 3}) {
        SCOPED_TRACE(state);
        GameObject& cover = Crate(At(4.5f, 2.5f));
        cover.OccupancyState = state;
        Projectile& shot = Trace(Round(), At(1.5f, 2.5f), kRight);
        const bool struck =
            std::any_of(shot.Events.begin(), shot.Events.end(), [&](const ProjectileEvent& event) {
                // The id is compared too, so that a hit on anything else does not count as the
                // cover's.
                return event.Kind == ProjectileEvent::kHit && event.EntityId == cover.Id;
            });
        EXPECT_EQ(struck, state == 0);
        Entities().RemoveEntityById(cover.Id, true, false);
        Entities().RemoveEntityById(shot.Id, true, false);
        // The frame runs after the removals, so that neither this cover nor this shot is left for
        // the next state's trace.
        Frame(1.0f / 60.0f);
    }
}

TEST_F(ProjectileFlightTest, AClosedDoorTurnsAShotBackAnOpenOneLetsItThroughToWhatStandsBehind)
{
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        Door& door = static_cast<Door&>(*Entities().SpawnGameObject("door", At(4.5f, 3.0f), true));
        simulator->GetInteractionSimulator().SetDoorState(door, open, false, false);
        // The crate stands in line behind the door. It must be hit when the door is open and left
        // alone when it is closed, so each pass checks both objects.
        GameObject& crate = Crate(At(6.5f, 2.5f));
        const Projectile& shot = Trace(Round(), At(1.5f, 2.5f), kRight);
        const auto met = [&](int32_t kind, uint32_t id) {
            return std::any_of(shot.Events.begin(), shot.Events.end(), [&](const ProjectileEvent& event) {
                return event.Kind == kind && event.EntityId == id;
            });
        };
        EXPECT_EQ(met(ProjectileEvent::kBounce, door.Id), !open);
        EXPECT_EQ(met(ProjectileEvent::kHit, crate.Id), open);
        // The ids are copied into the list before the first removal, so the loop reads none of the
        // three objects after it is gone.
        for (const uint32_t id : {door.Id, crate.Id, shot.Id})
            Entities().RemoveEntityById(id, true, false);
        Frame(1.0f / 60.0f);
    }
}

TEST_F(ProjectileFlightTest, TheObjectTraceSharesOneQueryOverShortTracedSegments)
{
    Crate(At(6.5f, 2.5f));
    const fpVector2 from = At(4.5f, 2.5f);
    // The start is at x = 540, so this segment ends at 590, well short of the crate at 780.
    Projectiles().TraceObjects(from, from + fpVector2(50.0f, 0.0f), kObjectKindCover, true);
    EXPECT_TRUE(Projectiles().GetTraceHits().empty()) << "the crate lies beyond the segment";
    // The next step reaches the crate, which the first query over three lengths already held.
    Crate(At(5.0f, 2.5f), {-5.0f, -5.0f, 10.0f, 10.0f});
    // This segment runs from 590 to 640 and crosses the small crate at 595 to 605. It is still
    // missed, because the object list was gathered before that crate was made; objects added
    // during a trace go unnoticed while the list serves.
    Projectiles().TraceObjects(from + fpVector2(50.0f, 0.0f), from + fpVector2(100.0f, 0.0f),
                               kObjectKindCover, true);
    EXPECT_TRUE(Projectiles().GetTraceHits().empty()) << "the cached list lacks the new crate";
    // From 540 to 940 the segment covers both crates, and at 400 px it is too long to be served
    // from the shared list.
    Projectiles().TraceObjects(from, from + fpVector2(400.0f, 0.0f), kObjectKindCover, true);
    EXPECT_EQ(Projectiles().GetTraceHits().size(), 2u) << "a long segment queries afresh";
}

} // namespace
} // namespace vek::test
