// Live shots: their hits on objects and actors, hats knocked off, the splash and the frame's order.
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/PhysicalObject.h"

#include "../../../support/SureBarks.h"
#include "ProjectileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek::test {
namespace {

constexpr fpVector2 kRight{1.0f, 0.0f};
constexpr float kFrame = 1.0f / 60.0f;

class ProjectileImpactsTest : public ProjectileFixture
{
protected:
    // Runs whole battle frames, 2 s by default. Shots that end on the way are removed and freed,
    // so a reference to one must not be read afterwards.
    void Fly(int frames = 120)
    {
        for (int i = 0; i < frames; ++i)
            Frame(kFrame);
    }
    // Counts the effects in the registry at this moment. One that has already run out is missing,
    // so callers that need an exact number have to ask soon enough.
    int32_t CountEffects(const char* name) const
    {
        int32_t count = 0;
        world->Registry.Effects.ForEach(
            [&](const Effect& effect) { count += effect.Definition->GetName().view() == name ? 1 : 0; });
        return count;
    }
};

TEST_F(ProjectileImpactsTest, ALiveShotHitsTheActorInItsWayAndEndsThere)
{
    Actor& grunt = SpawnAt("pirate_grunt", {5, 2});
    grunt.HitPoints = 10;
    // Comes before the shot is placed, because it runs a frame in which the actor settles, and
    // Chest reads the position after that.
    Dress(grunt, false);
    // At 1400 px/s the 300 px take about 0.21 s, some 13 frames, so the hit comes well within Fly.
    Shoot(Round(), Chest(grunt) - fpVector2(300.0f, 0.0f), kRight, Projectile::kLive);
    Fly();
    EXPECT_EQ(world->Registry.Projectiles.Size(), 0u) << "it ended";
    EXPECT_EQ(grunt.HitPoints, 7) << "the round's 3 points";
    EXPECT_EQ(CountEffects("muzzle_flash"), 1) << "its end effect";
}

TEST_F(ProjectileImpactsTest, AHatPassedThroughFallsUnlessTheShotGoesOnToStrikeItsWearer)
{
    struct Case
    {
        const char* name;
        float fromX; // relative to the wearer
        float dirX;
        bool hatFalls;
    };
    // From the right the hat comes before the wearer's own box; from further up only the hat is met.
    const Case cases[] = {{"through the hat into the body", 300.0f, -1.0f, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Actor& grunt = SpawnAt("pirate_grunt", {3, 2});
        grunt.HitPoints = 10;
        grunt.Hat = const_string_ref("bowler");
        const test::ScopedSureBarks sure;
        test::GiveBarkLines(grunt, {"lose_hat"});
        // The hat's box hangs to the right of the body's box, so a shot flying left meets the hat
        // first and its wearer straight after.
        Dress(grunt, true);
        Shoot(Round(), Chest(grunt) + fpVector2(each.fromX, 0.0f), {each.dirX, 0.0f}, Projectile::kLive);
        Fly();
        // The item and the flag are checked together: a hat that stays must leave both as they
        // were.
        EXPECT_EQ(grunt.Hat.empty(), each.hatFalls);
        EXPECT_EQ(grunt.HatLost, each.hatFalls);
    }
}

TEST_F(ProjectileImpactsTest, AHatStaysWhenItsWearerIsStruckOnALaterFrameWithinTheWindowOnly)
{
    struct Case
    {
        float speed; // the 8 px from the hat's edge to the wearer's take one frame or more
        bool hatFalls;
    };
    // At 400 px/s the wearer is struck a frame after the hat, within 0.04 s; at 150 px/s it is too late.
    const Case cases[] = {{400.0f, false}, {150.0f, true}};
    // The 8 px gap takes 0.02 s at 400 px/s, longer than a frame of 0.0167 s but inside the window
    // of 0.04 s. At 150 px/s it takes 0.053 s, and by then the hat has fallen.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.speed);
        Actor& grunt = SpawnAt("pirate_grunt", {3, 2});
        grunt.HitPoints = 10;
        grunt.Hat = const_string_ref("bowler");
        const test::ScopedSureBarks sure;
        test::GiveBarkLines(grunt, {"lose_hat"});
        Dress(grunt, true);
        const float speed = each.speed;
        Projectile& shot = Shoot(Round([speed](ProjectileDefinition& round) { round.MuzzleSpeed = speed; }),
                                 Chest(grunt) + fpVector2(30.0f, 0.0f), {-1.0f, 0.0f}, Projectile::kLive);
        // -1 stands for "not yet". A frame in which hat and wearer were both struck would count
        // for the wearer alone and leave hatFrame at -1, so the check after the loop would stop
        // the test.
        int32_t hatFrame = -1, bodyFrame = -1;
        // Ends with the frame that strikes the wearer, which also keeps the shot from being read
        // once it may be freed.
        for (int32_t frame = 0; frame < 30 && bodyFrame < 0; ++frame) {
            Frame(kFrame);
            // A shot that struck may be gone with the frame; it is not read after that.
            if (grunt.HitPoints < 10)
                bodyFrame = frame;
            else if (hatFrame < 0 && !shot.PendingHats.empty())
                hatFrame = frame;
        }
        ASSERT_GE(hatFrame, 0);
        ASSERT_GT(bodyFrame, hatFrame) << "the wearer is struck on a later frame";
        // Checked right after the strike: the slow shot must have dropped the hat by now, and the
        // fast one must have given up its claim on it.
        EXPECT_EQ(grunt.Hat.empty(), each.hatFalls);
        EXPECT_EQ(grunt.HatLost, each.hatFalls);
        Fly(10);
    }
}

TEST_F(ProjectileImpactsTest, AnEndingShotIgnitesOnlyTheFlammableObjectsWithinItsRange)
{
    PhysicsSimulator& physics = simulator->GetPhysicsSimulator();
    // Above the line of flight, so that the shot meets neither; the near one 77 px from its end.
    GameObject& nearBy = Crate(At(8.5f, 1.5f), {-5.0f, -5.0f, 10.0f, 10.0f});
    GameObject& farOff = Crate(At(6.5f, 1.5f), {-5.0f, -5.0f, 10.0f, 10.0f});
    for (GameObject* object : {&nearBy, &farOff}) {
        // Both crates are made flammable and given the same points, so distance is the one thing
        // that sets them apart.
        physics.SetCollisionCategory(*object, kObjectKindFlammable, true);
        object->HitPoints = 10;
    }
    Shoot(Round([](ProjectileDefinition& round) {
              // The shot ends just before the wall at column 9. The near crate is 77 px from there
              // and catches fire; the far one is about 299 px away and must stay whole.
              round.IgniteRange = 100.0f;
              round.Distance = 0.0f; // stops at the first wall
          }),
          At(1.5f, 2.5f), kRight, Projectile::kLive);
    Fly();
    EXPECT_EQ(world->Registry.Projectiles.Size(), 0u);
    EXPECT_EQ(nearBy.HitPoints, 9) << "one point of fire";
    EXPECT_EQ(farOff.HitPoints, 10);
}

TEST_F(ProjectileImpactsTest, ALiveShotStartingOnAWallFaceEndsThereWithoutABounce)
{
    // Free to bounce, but the hit uses no time: the shot would turn on the spot for ever.
    Projectile& shot = Shoot(Round([](ProjectileDefinition& round) {
                                 round.Distance = 5000.0f;
                                 round.MaxBounces = 5;
                             }),
                             At(9.0f, 2.5f), kRight, Projectile::kLive);
    // Stepped by hand: a removed shot's record is freed with the frame.
    fpVector2 position = shot.Body.GetPosition();
    // Step works on the position given to it and leaves the removal to the frame, so the shot can
    // still be read below.
    Projectiles().Step(shot, position, kFrame);
    EXPECT_TRUE(Projectiles().IsFinished(shot));
    EXPECT_EQ(shot.Bounces, 0);
    ASSERT_FALSE(shot.Events.empty());
    EXPECT_EQ(shot.Events.back().Kind, ProjectileEvent::kEnd);
    // The tolerance of 2 px covers the 1.5 px by which a shot is held off the wall it meets.
    EXPECT_NEAR(EventPoint(shot, shot.Events.size() - 1).x, At(9.0f, 2.5f).x, 2.0f);
}

TEST_F(ProjectileImpactsTest, AShotThatPassesOnlyAHatKnocksItOff)
{
    Actor& grunt = SpawnAt("pirate_grunt", {3, 2});
    grunt.HitPoints = 10;
    grunt.Hat = const_string_ref("bowler");
    const test::ScopedSureBarks sure;
    test::GiveBarkLines(grunt, {"lose_hat"});
    RigidCharacter& body = Dress(grunt, true);
    AffineTransform hatRoot;
    // The hat's place is read from its own bone rather than worked out from the wearer, so the
    // shot below stays on target if the attachment moves.
    ASSERT_TRUE(body.GetAttachments().front().child->GetBoneTransform("Root", hatRoot, -1));
    // Straight down through the hat's box alone.
    Shoot(Round(), {hatRoot.translation.x, hatRoot.translation.y - 25.0f}, {0.0f, 1.0f}, Projectile::kLive);
    Fly();
    EXPECT_TRUE(grunt.Hat.empty());
    EXPECT_TRUE(grunt.HatLost);
    bool thrown = false;
    // The type is checked before the cast, since the map holds entities of all kinds. The fallen
    // hat is known by its name, which must still be that of the item worn.
    for (const auto& [id, entity] : world->Registry.GetIdMap())
        thrown = thrown || (entity->Type == EntityType::PhysicalObject &&
                            static_cast<const PhysicalObject*>(entity)->SimName.view() == "bowler");
    EXPECT_TRUE(thrown) << "the hat flies off as a loose object that keeps its item";
    // The bark is asked for by the loss of the hat, as the wearer himself was not struck.
    EXPECT_EQ(grunt.PendingBarkType, "lose_hat");
    EXPECT_EQ(grunt.HitPoints, 10) << "a hat takes no damage";
}

TEST_F(ProjectileImpactsTest, ASplashShotThatStopsDealsNoDirectDamageItsRemovalSplashes)
{
    Actor& grunt = SpawnAt("pirate_grunt", {5, 2});
    grunt.HitPoints = 20;
    Dress(grunt, false);
    // Without falloff, anyone inside the radius takes the full 3 points however far from the
    // centre. The result is then plain: 17 means one splash, 14 would mean that the direct hit had
    // counted too.
    auto splash = Round([](ProjectileDefinition& definition) {
        definition.Damage.damageRadius = 100.0f;
        definition.Damage.damageRadiusFalloff = false;
    });
    Shoot(splash, Chest(grunt) - fpVector2(300.0f, 0.0f), kRight, Projectile::kLive);
    Fly();
    EXPECT_EQ(grunt.HitPoints, 17) << "one splash of 3, no direct hit";

    // Passing on with an explosion effect: it explodes at the hit and again where it ends.
    Actor& second = SpawnAt("pirate_grunt", {3, 2});
    second.HitPoints = 20;
    Dress(second, false);
    // With no stop mask the shot goes through the actor, and BulletDamage lets the hit itself hurt
    // as well. That makes 3 for the hit and 3 for the explosion at the hit, so 20 becomes 14. The
    // radius of 30 px is kept small so that the explosion at the wall does not reach back.
    auto passing = Round([](ProjectileDefinition& definition) {
        definition.Damage.damageRadius = 30.0f;
        definition.Damage.damageRadiusFalloff = false;
        definition.ObjectStopMask = 0;
        definition.ExplodeEffect = const_string_ref("sparks");
        definition.BulletDamage = true;
    });
    Shoot(passing, Chest(second) - fpVector2(300.0f, 0.0f), kRight, Projectile::kLive);
    Fly();
    EXPECT_EQ(second.HitPoints, 14) << "the direct hit and its explosion; the end is out of reach";
    EXPECT_GE(CountEffects("sparks"), 1);
}

TEST_F(ProjectileImpactsTest, TheRimOfAFallingOffSplashTakesAFifth)
{
    Actor& grunt = SpawnAt("pirate_grunt", {5, 2});
    grunt.HitPoints = 100;
    // Lets the actor settle, as Dress would, but without giving it a character with boxes of its
    // own.
    Frame(kFrame);
    // The box reaches 10 px to each side of the chest, so its near edge is 99 px from a shot
    // placed 109 px away: just inside the radius of 100, where the lowest share of the damage
    // applies.
    simulator->GetPhysicsSimulator().SetCollisionBox(grunt, {-10.0f, -40.0f, 20.0f, 20.0f});
    auto splash = Round([](ProjectileDefinition& definition) {
        definition.Damage.amount = 50;
        definition.Damage.damageRadius = 100.0f;
    });
    // Removed where it stands, 109 px from the box's edge point nearest it: inside the radius by its bounds,
    // at the rim by the edge the line to the centre crosses.
    Projectile& shot = Shoot(splash, Chest(grunt) - fpVector2(109.0f, 0.0f), kRight, Projectile::kLive);
    // The shot never flies or hits anything, so the damage can come from its removal alone.
    Entities().RemoveEntity(shot, false);
    world->FlushRemovals();
    EXPECT_EQ(grunt.HitPoints, 90) << "50 x 0.2";
}

TEST_F(ProjectileImpactsTest, ASplashDealsTheDifficultysOverrideToThePlayersSideOnly)
{
    // Each difficulty has its own override: 100 plus its place in the table.
    const auto& difficulties = DifficultyDefinition::GetTable();
    // One entry for each difficulty in table order, because an override is picked by the
    // difficulty's place. If "Regular" stood second, its override would be 101.
    std::vector<int32_t> overrides;
    int32_t regular = -1;
    for (size_t i = 0; i < difficulties.GetCount(); ++i) {
        overrides.push_back(100 + int32_t(i));
        if (difficulties.GetAt(i)->GetName().view() == "Regular")
            regular = 100 + int32_t(i);
    }
    // The expected damage is built from this value, so the test cannot go on when the table has no
    // such difficulty.
    ASSERT_GE(regular, 100);
    auto splash = Round([&](ProjectileDefinition& definition) {
        definition.Damage.amount = 3;
        definition.Damage.damageRadius = 200.0f;
        definition.Damage.damageRadiusFalloff = false;
        definition.PlayerDamageOverride = overrides;
    });
    struct Case
    {
        const char* difficulty;
        int32_t crewLoses;
    };
    // A name missing from the table has no place and so no override: the crew then takes the plain
    // 3 points like the enemy.
    for (const Case& c : {Case{"Regular", regular}, Case{"no_such_difficulty", 3}}) {
        SCOPED_TRACE(c.difficulty);
        persistent->Difficulty = c.difficulty;
        Actor& grunt = SpawnAt("pirate_grunt", {4, 2});
        Actor& crew = SpawnAt("crew_gunner", {5, 2});
        // High enough that both live through an override of more than 100 and can still be read
        // afterwards.
        grunt.HitPoints = crew.HitPoints = 1000;
        Frame(kFrame);
        // Both get the same box. The actors stand a column of 120 px apart and the shot is put
        // midway, so they are equally far from the splash and differ in their side alone.
        for (Actor* actor : {&grunt, &crew})
            simulator->GetPhysicsSimulator().SetCollisionBox(*actor, {-30.0f, -50.0f, 60.0f, 50.0f});
        // Removed where it stands, between the two.
        Projectile& shot = Shoot(splash, (Chest(grunt) + Chest(crew)) * 0.5f, kRight, Projectile::kLive);
        Entities().RemoveEntity(shot, false);
        world->FlushRemovals();
        EXPECT_EQ(grunt.HitPoints, 997) << "an enemy takes the splash's own damage";
        EXPECT_EQ(crew.HitPoints, 1000 - c.crewLoses);
        // Both leave before the next case, which puts new actors on the same tiles.
        Entities().RemoveEntityById(grunt.Id, true, true);
        Entities().RemoveEntityById(crew.Id, true, true);
        world->FlushRemovals();
    }
}

TEST_F(ProjectileImpactsTest, AnEnemyHitEndsTheShotsTrailOnlyWhenItsDefinitionSaysSo)
{
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill);
        Actor& grunt = SpawnAt("pirate_grunt", {3, 2});
        // Any value below 100 later tells that the shot has gone through the grunt.
        grunt.HitPoints = 100;
        Dress(grunt, false);
        // It passes through the grunt and flies on to the wall.
        auto trailing = Round([kill](ProjectileDefinition& definition) {
            definition.Effects = {const_string_ref("bolt_trail")};
            definition.KillAttachedEffectsOnEnemyHit = kill;
            definition.ObjectStopMask = 0;
        });
        Projectile& shot = Shoot(trailing, Chest(grunt) - fpVector2(150.0f, 0.0f), kRight, Projectile::kLive);
        // Kept apart from the shot, whose reference is no longer valid once the shot has ended,
        // while its id can still be looked up.
        const uint32_t shotId = shot.Id;
        bool trailedAfterTheHit = false;
        bool flewOnAfterTheHit = false;
        for (int frame = 0; frame < 120 && world->Registry.Projectiles.Find(shotId); ++frame) {
            Frame(kFrame);
            // Skips the frames before the hit, when the trail is there in either case, and the one
            // in which the shot ended, which would end the trail for another reason.
            if (grunt.HitPoints == 100 || !world->Registry.Projectiles.Find(shotId))
                continue;
            flewOnAfterTheHit = true;
            trailedAfterTheHit = trailedAfterTheHit || CountEffects("bolt_trail") > 0;
        }
        // Without this the case that kills the trail would pass even if no frame between hit and
        // wall had ever been looked at.
        ASSERT_TRUE(flewOnAfterTheHit);
        EXPECT_EQ(trailedAfterTheHit, !kill);
        Entities().RemoveEntityById(grunt.Id, true, true);
        world->FlushRemovals();
    }
}

TEST_F(ProjectileImpactsTest, TheStrongerShotIsSteppedFirstAndAFrameWithoutTimeMovesNothing)
{
    Actor& grunt = SpawnAt("pirate_grunt", {5, 2});
    // The strong shot's 4 points kill at once, while the weak one's 3 would leave the grunt alive
    // and a hit in its record. The order of the two can therefore be read from the weak shot's
    // events.
    grunt.HitPoints = 4;
    Dress(grunt, false);
    const fpVector2 from = Chest(grunt) - fpVector2(10.0f, 0.0f);
    // Added before the strong shot, so stepping in the order of adding would give the opposite
    // result.
    Projectile& weak = Shoot(Round(), from, kRight, Projectile::kLive);
    Projectile& strong = Shoot(Round([](ProjectileDefinition& definition) { definition.Damage.amount = 4; }),
                               from, kRight, Projectile::kLive);
    (void)strong;
    // The grunt is gone after the second frame, so it is looked up by id and its reference is not
    // used again.
    const uint32_t gruntId = grunt.Id;
    Frame(0.0f);
    EXPECT_EQ(weak.Body.GetPosition(), from);
    // Not even the launch is recorded, so a frame without time does not start the flight.
    EXPECT_TRUE(weak.Events.empty());
    // The body's box begins 16 px ahead and a frame covers about 23 px, so both shots could reach
    // it in this one frame.
    Frame(kFrame);
    EXPECT_EQ(world->Registry.FindActor(gruntId), nullptr) << "the strong shot killed it";
    EXPECT_TRUE(std::none_of(weak.Events.begin(), weak.Events.end(), [&](const ProjectileEvent& event) {
        return event.EntityId == gruntId;
    })) << "the weak one found it dead";
}

TEST_F(ProjectileImpactsTest, TimeLeftAfterTheFifthHitOfAFrameIsLost)
{
    // Five thin crates in a row within one frame's flight: the fifth hit ends the frame's stepping.
    const fpVector2 from = At(2.0f, 2.5f);
    // The crates stand 4, 7, 10, 13, 16 and 19 px ahead, all within the 23 px of one frame. The
    // sixth is there to be missed: without the limit it would be hit too. With 100 points each,
    // they stay standing when struck.
    for (int i = 0; i < 6; ++i)
        Crate(from + fpVector2(4.0f + 3.0f * float(i), 0.0f), {-0.5f, -20.0f, 1.0f, 40.0f}).HitPoints = 100;
    Projectile& shot = Shoot(Round([](ProjectileDefinition& definition) {
                                 // Neither turned nor stopped by objects, the shot goes through
                                 // each crate and uses up one hit of the frame's five.
                                 definition.ObjectBounceMask = 0;
                                 definition.ObjectStopMask = 0;
                             }),
                             from, kRight, Projectile::kLive);
    Frame(kFrame);
    EXPECT_EQ(std::count_if(shot.Events.begin(), shot.Events.end(),
                            [](const ProjectileEvent& event) { return event.Kind == ProjectileEvent::kHit; }),
              5);
    // The fifth crate's face is 15.5 px away, reached after about 0.011 s of the frame's 0.0167 s,
    // and the flight time stays there.
    EXPECT_LT(shot.TravelTime, kFrame - 0.001f) << "the rest of the frame's flight was dropped";
}

TEST_F(ProjectileImpactsTest, AGlancingRicochetSpawnsNoEffect)
{
    struct Case
    {
        fpVector2 direction;
        int32_t effects;
    };
    // The crate is metal: a bounce off it is a ricochet of "bullet" rounds.
    const Case cases[] = {{{1.0f, 0.0f}, 1}, {Normalized({1.0f, 0.1f}), 0}};
    // The first shot meets the crate's side head-on. The second drops 1 px for every 10 and skims
    // the top at about 6 degrees, which is too flat for sparks.
    for (const Case& each : cases) {
        // Sparks from the earlier case may still be in the registry, so each case counts the
        // increase.
        const int32_t before = CountEffects("ricochet_sparks");
        GameObject& crate = Crate(At(5.5f, 2.5f));
        auto round = Round([](ProjectileDefinition& definition) {
            // The crate takes no damage and so stays whole, and the distance leaves the shot free
            // to bounce.
            definition.ObjectDamageMask = 0;
            definition.Distance = 5000.0f;
            definition.Damage.damageMaterialType = const_string_ref("bullet");
        });
        // For the flat shot the start is 60 px above the crate's centre and 200 px to the left. It
        // falls 20 px on the way and meets the top, 40 px above the centre, at its middle.
        const fpVector2 from =
            each.direction.y == 0.0f ? At(3.5f, 2.5f) : At(5.5f, 2.5f) - fpVector2(200.0f, 60.0f);
        Projectile& shot = Shoot(round, from, each.direction, Projectile::kLive);
        // Stops at the first bounce, so that a later one off a wall cannot add sparks to the
        // count. The 30 frames are a bound for a shot that misses.
        for (int i = 0; i < 30 && shot.Bounces == 0 && !Removed(shot); ++i)
            Frame(kFrame);
        SCOPED_TRACE(each.direction.y);
        EXPECT_EQ(shot.Bounces, 1);
        EXPECT_EQ(CountEffects("ricochet_sparks") - before, each.effects);
        // Shot and crate are removed, or the next shot could meet the old crate and the old shot
        // could go on bouncing.
        Entities().RemoveEntity(shot, true);
        Entities().RemoveEntity(crate, true);
        world->FlushRemovals();
    }
}

} // namespace
} // namespace vek::test
