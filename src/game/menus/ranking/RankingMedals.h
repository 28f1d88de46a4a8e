#pragma once

#include <cstdint>

namespace vek {

class RankingDefinition;
struct PersistentHeader;

enum class RankingMedal
{
    Gold,
    Silver,
    Bronze,
};

// The medals of a finished campaign for its reputation, rounds and deaths.
struct RankingMedals
{
    RankingMedal reputation = RankingMedal::Bronze;
    RankingMedal rounds = RankingMedal::Bronze;
    RankingMedal deaths = RankingMedal::Bronze;

    bool AllGold() const;
};

// Reputation earns gold from maxReputation - the gold threshold on, rounds while below theirs, deaths up to
// theirs; silver likewise, else bronze. Compared in 64 bits, so no threshold or header value overflows.
RankingMedals AwardRankingMedals(const PersistentHeader& header, int32_t maxReputation,
                                 const RankingDefinition& thresholds);

// The layout sprite of the medal: "ranking_gold", "ranking_silver" or "ranking_bronze".
const char* GetMedalSpriteName(RankingMedal medal);

} // namespace vek
