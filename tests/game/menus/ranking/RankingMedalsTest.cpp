/*
 * Checks how a save's reputation, rounds and deaths become gold, silver or bronze medals. The
 * helpers build a threshold set and a save header, AwardRankingMedals weighs them together with
 * the most reputation on offer, and the tests compare the three medals one by one. Reputation is
 * judged by how far it falls short of that most, while rounds and deaths are held against their
 * thresholds directly. The later tests cover the ends of int32_t, thresholds summed over two table
 * rows, and the sprite names.
 */
#include "game/menus/ranking/RankingMedals.h"

#include "game/definitions/campaign/RankingDefinition.h"
#include "game/session/saves/PersistentHeader.h"

#include "../../definitions/RowTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace vek {
namespace {

constexpr RankingMedal G = RankingMedal::Gold;
constexpr RankingMedal S = RankingMedal::Silver;
constexpr RankingMedal B = RankingMedal::Bronze;
// With Thresholds() this puts the reputation limits at 100 - 10 = 90 for gold and 100 - 20 = 80
// for silver.
constexpr int32_t kMost = 100;

// Reputation gold 10, silver 20; rounds gold 30, silver 40; deaths gold 2, silver 4.
RankingDefinition Thresholds()
{
    RankingDefinition thresholds;
    thresholds.ReputationGold = 10;
    thresholds.ReputationSilver = 20;
    thresholds.RoundsGold = 30;
    thresholds.RoundsSilver = 40;
    thresholds.DeathsGold = 2;
    thresholds.DeathsSilver = 4;
    return thresholds;
}

// Deaths are read from MissionsFailed. Fields not set here keep their defaults, so a medal that
// came to depend on another field would need it added.
PersistentHeader Header(int32_t reputation, int32_t rounds, int32_t deaths)
{
    PersistentHeader header;
    header.Reputation = reputation;
    header.RoundsPlayed = rounds;
    header.MissionsFailed = deaths;
    return header;
}

TEST(RankingMedals, EachThresholdAtItsBoundary)
{
    const struct
    {
        const char* label;
        int32_t reputation, rounds, deaths;
        RankingMedal medalReputation, medalRounds, medalDeaths;
    } cases[] = {
        {"reputation at the most less gold earns gold", 90, 0, 0, G, G, G},
        {"one below it, silver", 89, 0, 0, S, G, G},
        {"at the most less silver, silver", 80, 0, 0, S, G, G},
        {"one below that, bronze", 79, 0, 0, B, G, G},
        {"above the most, gold", 150, 0, 0, G, G, G},
        {"rounds one below gold, gold", 100, 29, 0, G, G, G},
        {"rounds at gold, silver: the rounds test is strict", 100, 30, 0, G, S, G},
        {"rounds one below silver, silver", 100, 39, 0, G, S, G},
        {"rounds at silver, bronze", 100, 40, 0, G, B, G},
        {"deaths at gold, gold", 100, 0, 2, G, G, G},
        {"deaths one above gold, silver", 100, 0, 3, G, G, S},
        {"deaths at silver, silver", 100, 0, 4, G, G, S},
        {"deaths one above silver, bronze", 100, 0, 5, G, G, B},
        {"negative values from a save are compared as written", -5, -1, -1, B, G, G},
    };
    for (const auto& c : cases) {
        const RankingMedals medals =
            AwardRankingMedals(Header(c.reputation, c.rounds, c.deaths), kMost, Thresholds());
        EXPECT_EQ(medals.reputation, c.medalReputation) << c.label;
        EXPECT_EQ(medals.rounds, c.medalRounds) << c.label;
        EXPECT_EQ(medals.deaths, c.medalDeaths) << c.label;
        // Derived from the three expected medals, so a new row needs no fourth column that could
        // contradict them.
        EXPECT_EQ(medals.AllGold(), c.medalReputation == G && c.medalRounds == G && c.medalDeaths == G)
            << c.label;
    }
}

TEST(RankingMedals, ExtremeValuesDoNotOverflow)
{
    RankingDefinition thresholds = Thresholds();
    // The gold limit becomes -2147483648 - 2147483647 = -4294967295, which does not fit in
    // int32_t. Wrapped to 32 bits it would be 1, and the lowest reputation would miss the gold it
    // is due here.
    thresholds.ReputationGold = std::numeric_limits<int32_t>::max();
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    const RankingMedals medals = AwardRankingMedals(Header(lowest, 0, 0), lowest, thresholds);
    EXPECT_EQ(medals.reputation, G) << "the most less gold lies below every reputation";
    const RankingMedals highest =
        AwardRankingMedals(Header(0, std::numeric_limits<int32_t>::max(), 0), 0, Thresholds());
    EXPECT_EQ(highest.rounds, B);
}

TEST(RankingMedals, TwoRankingEntriesAreTestedAgainstTheirSums)
{
    const test::RowTable<RankingDefinition> table("RankingDefinitions", "Ranking", R"(
<Ranking><Name>a</Name><Reputation Gold="4" Silver="8"/><Rounds Gold="10" Silver="15"/><Deaths Gold="1" Silver="2"/></Ranking>
<Ranking><Name>b</Name><Reputation Gold="6" Silver="12"/><Rounds Gold="20" Silver="25"/><Deaths Gold="1" Silver="2"/></Ranking>
)");
    const RankingDefinition total = RankingDefinition::Total(table.Table());
    // The rows add up to the values of Thresholds(): reputation 10 and 20, rounds 30 and 40,
    // deaths 2 and 4. Row a alone would ask for 96 reputation and fewer than 10 rounds, row b for
    // 94 and fewer than 20.
    const RankingMedals atSums = AwardRankingMedals(Header(90, 29, 2), kMost, total);
    EXPECT_TRUE(atSums.AllGold())
        << "gold by the sums, though by either row alone reputation and rounds miss";
    // 80 is exactly 100 - 20, 30 rounds are no longer below 30 but are below 40, and 4 deaths
    // equal the silver sum.
    const RankingMedals pastSums = AwardRankingMedals(Header(80, 30, 4), kMost, total);
    EXPECT_EQ(pastSums.reputation, S);
    EXPECT_EQ(pastSums.rounds, S);
    EXPECT_EQ(pastSums.deaths, S);
}

TEST(RankingMedals, EachMedalHasItsSprite)
{
    EXPECT_STREQ(GetMedalSpriteName(G), "ranking_gold");
    EXPECT_STREQ(GetMedalSpriteName(S), "ranking_silver");
    EXPECT_STREQ(GetMedalSpriteName(B), "ranking_bronze");
}

} // namespace
} // namespace vek
