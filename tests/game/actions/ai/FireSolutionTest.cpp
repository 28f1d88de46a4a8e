// The fire-solution search: how many tries the profile allows, and the exact first try.
#include "engine/foundation/math/Random.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/entities/Projectile.h"

#include "../../../support/CoverObject.h"
#include "../../../support/ScopedRow.h"
#include "../FreeFireFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace vek::test {
namespace {

class FireSolutionTest : public FreeFireFixture
{
protected:
    void SetUp() override
    {
        FreeFireFixture::SetUp();
        Dress(*crew);
        RedefineActor(*enemy,
                      [](ActorDefinition& definition) { definition.ai = const_string_ref("steady"); });
        enemy->Facing = {-1.0f, 0.0f};
        // Within the shot's reach, standing on the crew's floor, with nobody between.
        enemy->Body.SetPosition(enemy->TileToWorld({3, 2}));
        for (const uint32_t id : world->Party)
            if (id != crew->Id)
                world->Registry.FindActor(id)->Body.SetPosition(TileMiddle({6, 2}));
        known.insert(int32_t(crew->Id));
        // The world's one preview shot draws for itself when first made; every search after reuses it.
        simulator->GetActorSimulator().GetAimSimulator().SimulateShot(*enemy, enemy->Body.GetPosition(),
                                                                      0.0f);
    }
    // Each try draws its spread, and its simulated shot draws its own number.
    static constexpr int32_t kDrawsPerTry = 2;
    struct Answer
    {
        bool found = false;
        uint32_t target = 0;
        float angle = 0.0f;
        bool coversIgnored = false;
        int32_t draws = 0;
    };
    // The enemy's search at the crew member, and how many numbers it drew from the global generator.
    Answer Search()
    {
        AIActorContext context = AIActorContext::ForActor(*simulator, *world, *enemy);
        context.Targets = &known;
        uint32_t z0 = 0, w0 = 0;
        Random::GetGlobal().GetState(z0, w0);
        Answer answer;
        answer.found = context.FindFireSolution(answer.target, answer.angle, answer.coversIgnored,
                                                context.Profile().maxTargetRange);
        uint32_t z1 = 0, w1 = 0;
        Random::GetGlobal().GetState(z1, w1);
        Random replay(z0, w0);
        for (uint32_t z = z0, w = w0; (z != z1 || w != w1) && answer.draws < 100; replay.GetState(z, w)) {
            replay.NextUInt32();
            ++answer.draws;
        }
        return answer;
    }
    static fpVector2 TileMiddle(iVector2 tile) { return {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f}; }
    // From the enemy's chest, where its shots leave, to the crew member's centre.
    float ExactAngle() const
    {
        const fpVector2 apart =
            crew->Body.GetBoxCentre() - (enemy->Body.GetPosition() - fpVector2(0.0f, kChestHeight));
        return std::atan2(apart.y, apart.x);
    }

    std::unordered_set<int32_t> known;
};

TEST_F(FireSolutionTest, TheTriesOfTheProfileDecideWhetherAShotIsSearchedAtAll)
{
    struct Case
    {
        int32_t tries;
        bool found;
        int32_t draws;
    };
    for (const Case& c : {Case{0, false, 0}, Case{1, true, kDrawsPerTry}, Case{3, true, kDrawsPerTry}}) {
        ScopedRow<AIDefinition> row("steady", [&](AIDefinition& profile) {
            profile.aimMaxTries = c.tries;
            profile.aimIgnoreCoversIfNoHit = false;
        });
        const Answer answer = Search();
        EXPECT_EQ(answer.found, c.found) << c.tries << " tries";
        EXPECT_EQ(answer.draws, c.draws) << c.tries << " tries; the first try draws and hits";
        if (c.found) {
            EXPECT_EQ(answer.target, crew->Id);
            EXPECT_FLOAT_EQ(answer.angle, ExactAngle()) << "the first try is the exact angle";
        }
    }
}

// A cover on the crew member's side towards the enemy: the search finds the crew member past it only when the
// profile passes over covers at the target, or looks through covers and then says so.
TEST_F(FireSolutionTest, ACoveredTargetIsFoundOnlyWhenTheProfileLooksPastCovers)
{
    struct Case
    {
        const char* name;
        bool cover;
        bool passNearTarget;
        bool lookThrough;
        bool found;
        bool coversIgnored;
    };
    const Case cases[] = {
        {"in the open", false, false, false, true, false},
        {"covered, covers kept", true, false, false, false, false},
        {"covered, passed at the target", true, true, false, true, false},
        {"covered, looked through", true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRow<AIDefinition> row("steady", [&](AIDefinition& profile) {
            profile.aimIgnoreCoversNearTarget = c.passNearTarget;
            profile.aimIgnoreCoversIfNoHit = c.lookThrough;
            // The exact angle only, which the low cover stands across: a spread try may pass above it.
            profile.aimMaxTries = 1;
        });
        const iVector2 beside = crew->GetTilePosition() + iVector2(1, 0);
        const uint32_t cover = c.cover ? AddCover(*world, beside, kSpecialTypeCover, 1.0f).Id : 0;
        const Answer answer = Search();
        EXPECT_EQ(answer.found, c.found);
        EXPECT_EQ(answer.coversIgnored, c.coversIgnored);
        if (c.found)
            EXPECT_EQ(answer.target, crew->Id);
        if (cover != 0)
            simulator->GetEntitySimulator().RemoveEntityById(cover, true, true);
    }
}

// The open floor gives direct hits only: a profile that asks for bounces first misses on every try, and
// every try still draws.
TEST_F(FireSolutionTest, AWindowThatNoTryMeetsFindsNothingAfterEveryTry)
{
    ScopedRow<AIDefinition> row("steady", [](AIDefinition& profile) {
        profile.aimMaxTries = 3;
        profile.aimMinBounce = 5;
        profile.aimMaxBounce = 9;
        profile.aimIgnoreCoversIfNoHit = false;
    });
    const Answer answer = Search();
    EXPECT_FALSE(answer.found);
    EXPECT_EQ(answer.draws, 3 * kDrawsPerTry);
}

// Recorded flights judged against the bounce window: the window holds for hits on the target, but not for a
// splash at the end of the flight.
TEST_F(FireSolutionTest, TheBounceWindowHoldsForHitsButNotForTheSplashAtTheEnd)
{
    struct Case
    {
        const char* name;
        int32_t bounces;
        uint32_t struck; // 0: the crew member
        float splash;
        fpVector2 endOffset; // from the crew member's centre
        bool hits;
    };
    const uint32_t other = enemy->Id;
    const Case cases[] = {
        {"direct, within the window", 1, 0, 0.0f, {0.0f, 0.0f}, true},
        {"direct, before the least bounces", 0, 0, 0.0f, {0.0f, 0.0f}, false},
        {"direct, after more ricochets than the window", 3, 0, 0.0f, {0.0f, 0.0f}, false},
        {"another struck, within the window", 1, other, 0.0f, {0.0f, 0.0f}, false},
        {"more ricochets, splash over the target", 3, 0, 50.0f, {0.0f, 0.0f}, true},
        {"wall, splash reaching the target", 3, other, 50.0f, {0.0f, -70.0f}, true},
        {"wall, splash short of the target", 3, other, 50.0f, {0.0f, -300.0f}, false},
    };
    AIActorContext context = AIActorContext::ForActor(*simulator, *world, *enemy);
    Random random(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Projectile shot(random);
        shot.Damage.damageRadius = c.splash;
        const fpVector2 end = crew->Body.GetBoxCentre() + c.endOffset;
        for (int32_t i = 0; i < c.bounces; ++i) {
            ProjectileEvent bounce;
            bounce.Kind = ProjectileEvent::kBounce;
            shot.Events.push_back(bounce);
        }
        ProjectileEvent hit;
        hit.Kind = ProjectileEvent::kEnd;
        hit.EntityId = c.struck != 0 ? c.struck : crew->Id;
        shot.Events.push_back(hit);
        shot.RecordedPath.push_back({{}, 0.0f, end});
        EXPECT_EQ(context.ShotHitsTarget(shot, crew->Id, 1, 2), c.hits);
    }
}

// The crew member's turn as the fixture begins it: the enemy at the chain's hit box, on the same floor.
using FireSolutionShotTest = FreeFireFixture;

TEST_F(FireSolutionShotTest, AShotFiredAtTheSolutionsAngleStrikesTheTarget)
{
    std::unordered_set<int32_t> known{int32_t(enemy->Id)};
    AIActorContext context = AIActorContext::ForActor(*simulator, *world, *crew);
    context.Targets = &known;
    uint32_t target = 0;
    float angle = 0.0f;
    bool coversIgnored = false;
    ASSERT_TRUE(context.FindFireSolution(target, angle, coversIgnored, 1800.0f));
    ASSERT_EQ(target, enemy->Id);
    EXPECT_NEAR(angle, 0.0f, 1e-5f) << "level with the target's centre from the chest, not from the feet";
    simulator->GetActorSimulator().GetAimSimulator().AimAt(*crew, angle);
    crew->AimAngle = crew->AimGoal;
    ASSERT_TRUE(Actions().SelectActionByName(*crew, "attack"));
    Actions().ConfirmCurrentAction(*crew);
    const uint32_t enemyId = enemy->Id;
    const int32_t before = enemy->HitPoints;
    EXPECT_TRUE(StepUntil([&] {
        const Actor* struck = world->Registry.FindActor(enemyId);
        return !struck || struck->HitPoints < before;
    })) << "the shot passed the target's hit box";
}

} // namespace
} // namespace vek::test
