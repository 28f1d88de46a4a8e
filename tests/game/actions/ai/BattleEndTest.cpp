// The headless battle on the one-room ship, played to its end.
#include "BattleEndFixture.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/world/entities/Effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek::test {
namespace {

using BattleEndTest = BattleEndFixture;

TEST_F(BattleEndTest, TheBattleEndsWithinTheFrameLimitWithRoundsRisingAndDamageOnlyFromHits)
{
    // Play fills the log, the changes and the enemy turns that ExpectEndedFairly then judges.
    Play();
    ExpectEndedFairly();
}

// Enemies that end their turns teleporting away, once a turn, still fight the battle to its end.
TEST_F(BattleEndTest, ABattleWhoseEnemiesEndTheirTurnsTeleportingStillEnds)
{
    for (const uint32_t id : enemyIds)
        ASSERT_NE(Actions().GrantDefaultAction(*world->Registry.FindActor(id), const_string_ref("teleport")),
                  nullptr);
    int32_t vanished = 0;
    const auto connection = world->EntityAdded.Connect([&vanished](Entity& entity) {
        const auto* effect = dynamic_cast<const Effect*>(&entity);
        if (effect && effect->Definition && effect->Definition->GetName().view() == "teleport_vanish")
            ++vanished;
    });
    Play();
    // Play returns early when a side is gone, so frame equals kFrameLimit only when the loop ran
    // out.
    EXPECT_LT(frame, kFrameLimit) << "the battle did not end: round " << world->RoundNumber << Stalled();
    EXPECT_GT(vanished, 0) << "no enemy teleported";
    // enemyTurns gets one entry for each enemy activation, so its size bounds the vanishings.
    EXPECT_LE(vanished, int32_t(enemyTurns.size())) << "at most once a turn";
}

TEST_F(BattleEndTest, TheSameSeedsGiveTheSameLog)
{
    Play();
    // Copies, because the fixture's own lists are emptied and filled again by the second battle.
    const std::vector<Activation> firstLog = log;
    const std::vector<HitPointChange> firstChanges = changes;
    const std::vector<EnemyTurn> firstEnemyTurns = enemyTurns;
    const int32_t firstFrames = frame;
    TearDown();
    // Play appends to these lists and adds to firedTurns, so what is left from the first battle
    // would mix with the second. The frame counter needs no reset, since Play starts it at 0.
    log.clear();
    changes.clear();
    enemyTurns.clear();
    enemyIds.clear();
    firedTurns = 0;
    defeatFrames = -1;
    SetUp();
    Play();
    EXPECT_EQ(frame, firstFrames);
    EXPECT_EQ(log, firstLog);
    EXPECT_EQ(changes, firstChanges);
    EXPECT_EQ(enemyTurns, firstEnemyTurns);
}

} // namespace
} // namespace vek::test
