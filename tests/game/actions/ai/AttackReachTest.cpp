// How far an enemy has to go to strike a target, and which cover it would break to get at one.
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/entities/GameObject.h"

#include "../../../support/CoverObject.h"
#include "../../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vek {
namespace {

// The headless ship seen whole, an enemy knowing the crew: the crew at (0, 2) and (1, 2), the enemies at
// (9, 2) and (10, 2).
class AttackReachTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        SpawnSides();
        world->Registry.Actors.ForEach([&](Actor& actor) { GiveBox(actor); });
        test::ClearNodeFog(*world);
        StartCombat();
        enemy = world->Registry.FindActor(enemyIds[0]);
        ASSERT_NE(enemy, nullptr);
        simulator->GetActorSimulator().GetKnownTargetsSimulator().RevealAllEnemiesTo(*enemy);
    }
    void Put(Actor& actor, iVector2 tile) const
    {
        actor.Body.SetPosition({tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f});
    }
    AIActorContext Context() const { return AIActorContext::ForActor(*simulator, *world, *enemy); }

    Actor* enemy = nullptr;
};

TEST_F(AttackReachTest, TheDistanceToStrikeGoesToAFreeNeighbourOrPastACoverStandingThere)
{
    Actor& cornered = *world->Registry.FindActor(world->Party[0]); // its one open side is (1, 2)
    Actor& other = *world->Registry.FindActor(world->Party[1]);
    const iVector2 target = cornered.GetTilePosition();
    const AIActorContext context = Context();
    const int32_t toSide = context.PathCostTo({1, 2});
    const int32_t pastSide = context.PathCostTo({2, 2}) + 1;
    ASSERT_GT(toSide, 0);
    struct Case
    {
        const char* name;
        bool crewBeside;
        bool cover;
        int32_t distance;
    };
    const Case cases[] = {
        {"the side free", false, false, toSide},
        {"a cover on the side: the tile past it, one more", false, true, pastSide},
        {"a crew member on the side", true, false, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(other, c.crewBeside ? iVector2{1, 2} : iVector2{5, 2});
        const uint32_t cover = c.cover ? test::AddCover(*world, {1, 2}, kSpecialTypeCover, 1.0f).Id : 0;
        EXPECT_EQ(Context().AttackDistanceTo(target), c.distance);
        if (cover)
            Entities().RemoveEntityById(cover, true, true);
    }
    EXPECT_EQ(context.AttackDistanceTo({3, 40}), -1) << "no node there";
}

TEST_F(AttackReachTest, ACoverToBreakStandsBesideTheTileAndTouchesAnAttackableTarget)
{
    Actor& crew = *world->Registry.FindActor(world->Party[1]); // at (1, 2)
    struct Case
    {
        const char* name;
        bool cover;
        iVector2 from;
        iVector2 crewTile;
        bool found;
    };
    const Case cases[] = {
        {"beside a cover that the crew stands against", true, {3, 2}, {1, 2}, true},
        {"no cover", false, {3, 2}, {1, 2}, false},
        {"the cover touches nobody", true, {3, 2}, {6, 2}, false},
        {"the cover is not beside the tile", true, {5, 2}, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(crew, c.crewTile);
        const uint32_t cover = c.cover ? test::AddCover(*world, {2, 2}, kSpecialTypeCover, 1.0f).Id : 0;
        const GameObject* found = Context().MovedTo(c.from).FindCoverToDestroy();
        EXPECT_EQ(found ? found->Id : 0u, c.found ? cover : 0u);
        if (cover)
            Entities().RemoveEntityById(cover, true, true);
    }
}

} // namespace
} // namespace vek
