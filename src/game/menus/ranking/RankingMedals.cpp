/*
 * Grades the counters of a saved campaign against thresholds handed in by the caller, and names
 * the sprite that shows a grade.
 */
#include "game/menus/ranking/RankingMedals.h"

#include "game/definitions/campaign/RankingDefinition.h"
#include "game/session/saves/PersistentHeader.h"

namespace vek {
namespace {

// Gold is tested first, so the silver condition may hold as well without changing the result.
RankingMedal Choose(bool gold, bool silver)
{
    return gold ? RankingMedal::Gold : silver ? RankingMedal::Silver : RankingMedal::Bronze;
}

} // namespace

bool RankingMedals::AllGold() const
{
    return reputation == RankingMedal::Gold && rounds == RankingMedal::Gold && deaths == RankingMedal::Gold;
}

RankingMedals AwardRankingMedals(const PersistentHeader& header, int32_t maxReputation,
                                 const RankingDefinition& thresholds)
{
    const int64_t reputation = header.Reputation;
    const int64_t rounds = header.RoundsPlayed;
    const int64_t deaths = header.MissionsFailed;
    const int64_t most = maxReputation;
    RankingMedals medals;
    // With a maximum of 100 and a gold threshold of 10, a reputation of 90 earns gold and 89 goes
    // on to the silver test.
    medals.reputation = Choose(reputation >= most - thresholds.ReputationGold,
                               reputation >= most - thresholds.ReputationSilver);
    // Rounds compare strictly and deaths inclusively: with a threshold of 20, round 20 misses the
    // medal, while a death threshold of 0 can still be met.
    medals.rounds = Choose(rounds < thresholds.RoundsGold, rounds < thresholds.RoundsSilver);
    medals.deaths = Choose(deaths <= thresholds.DeathsGold, deaths <= thresholds.DeathsSilver);
    return medals;
}

const char* GetMedalSpriteName(RankingMedal medal)
{
    switch (medal) {
    case RankingMedal::Gold:
        return "ranking_gold";
    case RankingMedal::Silver:
        return "ranking_silver";
    case RankingMedal::Bronze:
        break;
    }
    return "ranking_bronze";
}

} // namespace vek
