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
    // SpawnSides comes before the rest because the later steps walk the registry's actors and look
    // the enemy up through enemyIds. The enemy is revealed its targets last, once the pointer is
    // known to be non-null.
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
        // The middle of a tile 120 wide and 60 high: tile (3, 2) gives (420, 150).
        actor.Body.SetPosition({tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f});
    }
    // Built anew at each call, so a case calls it after placing its actors and cover.
    AIActorContext Context() const { return AIActorContext::ForActor(*simulator, *world, *enemy); }

    Actor* enemy = nullptr;
};

TEST_F(AttackReachTest, TheDistanceToStrikeGoesToAFreeNeighbourOrPastACoverStandingThere)
{
    // The target at (3, 2) with the other crew member on its near side (4, 2): only its far side counts.
    Actor& target = *world->Registry.FindActor(world->Party[0]);
    Put(target, {3, 2});
    Put(*world->Registry.FindActor(world->Party[1]), {4, 2});
    Actor& ally = *world->Registry.FindActor(enemyIds[1]);
    const AIActorContext context = Context();
    // Both costs are measured before any case puts a cover or the ally on (2, 2), so they are the
    // costs of the open way.
    const int32_t toSide = context.PathCostTo({2, 2});
    const int32_t pastCover = context.PathCostTo({1, 2}) + 1;
    ASSERT_GT(toSide, 0);
    // Were the two equal, the free case and the cover case could not be told apart.
    ASSERT_NE(toSide, pastCover);
    struct Case
    {
        const char* name;
        bool cover;
        bool allyThere;
        int32_t distance;
    };
    const Case cases[] = {
        {"the far side free", false, false, toSide},
        {"a cover on the far side: the tile past it, one more", true, false, pastCover},
        {"an actor on the far side", false, true, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed in every case, so the ally is also put back at (10, 2). On (2, 2) it takes the
        // last side, as (4, 2) is held by the crew, and the distance becomes the largest int32_t.
        Put(ally, c.allyThere ? iVector2{2, 2} : iVector2{10, 2});
        const uint32_t cover = c.cover ? test::AddCover(*world, {2, 2}, kSpecialTypeCover, 1.0f).Id : 0;
        EXPECT_EQ(Context().AttackDistanceTo({3, 2}), c.distance);
        if (cover)
            Entities().RemoveEntityById(cover, true, true);
    }
    // A tile without a node answers -1, unlike the largest value given when both sides are taken.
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
    // The cover stands at (2, 2). The crew member left at (0, 2) is two tiles from it and so does
    // not touch it, which leaves the moved one to decide the third case.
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
        // The search is asked as if from c.from; the enemy's own body is not placed by the case.
        const GameObject* found = Context().MovedTo(c.from).FindCoverToDestroy();
        // Id 0 stands for no cover on both sides, so a cover that is placed but should not be
        // found must give 0 here.
        EXPECT_EQ(found ? found->Id : 0u, c.found ? cover : 0u);
        if (cover)
            Entities().RemoveEntityById(cover, true, true);
    }
}

} // namespace
} // namespace vek
