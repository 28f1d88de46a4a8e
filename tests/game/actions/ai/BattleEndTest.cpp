// The headless battle on the one-room ship, played to its end.
#include "BattleEndFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek::test {
namespace {

using BattleEndTest = BattleEndFixture;

TEST_F(BattleEndTest, TheBattleEndsWithinTheFrameLimitWithRoundsRisingAndDamageOnlyFromHits)
{
    Play();
    ExpectEndedFairly();
}

TEST_F(BattleEndTest, TheSameSeedsGiveTheSameLog)
{
    Play();
    const std::vector<Activation> firstLog = log;
    const std::vector<HitPointChange> firstChanges = changes;
    const std::vector<EnemyTurn> firstEnemyTurns = enemyTurns;
    const int32_t firstFrames = frame;
    TearDown();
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
