#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>

namespace vek {

// Gold and silver thresholds of a mission's reputation, rounds and deaths ("Definitions/ranking.xml",
// stage 2).
class RankingDefinition : public DefinitionBase_AutoDecl<RankingDefinition>
{
public:
    static const DefinitionTable<RankingDefinition>& GetTable();

    // A record outside the table holding, field by field, the sums over the table's concrete rows.
    static RankingDefinition Total(const DefinitionTable<RankingDefinition>& table = GetTable());

    void Parse(const pugi::xml_node& row) override;

    int32_t ReputationGold = 0;
    int32_t ReputationSilver = 0;
    int32_t RoundsGold = 0;
    int32_t RoundsSilver = 0;
    int32_t DeathsGold = 0;
    int32_t DeathsSilver = 0;
};

} // namespace vek
