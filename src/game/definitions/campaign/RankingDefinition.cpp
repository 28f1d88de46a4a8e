/*
 * Loads the gold and silver thresholds of each ranking row and can add them up over a whole table.
 * Parse reads pairs of attributes from three child elements, each falling back on the field's
 * current value. Total works on finished rows, so call it once the table has loaded.
 */
#include "game/definitions/campaign/RankingDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 2 loads.
DefinitionTable<RankingDefinition> g_table("RankingDefinitions", "Ranking", "Name", "Definitions/ranking.xml",
                                           2);

} // namespace

const DefinitionTable<RankingDefinition>& RankingDefinition::GetTable()
{
    return g_table;
}

RankingDefinition RankingDefinition::Total(const DefinitionTable<RankingDefinition>& table)
{
    // Starts with zeros from the member initializers, so an empty table gives a record of zeros.
    // Rows with RoundsGold 5 and 7 give 12.
    RankingDefinition total;
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const RankingDefinition& row = *table.GetAt(i);
        total.ReputationGold += row.ReputationGold;
        total.ReputationSilver += row.ReputationSilver;
        total.RoundsGold += row.RoundsGold;
        total.RoundsSilver += row.RoundsSilver;
        total.DeathsGold += row.DeathsGold;
        total.DeathsSilver += row.DeathsSilver;
    }
    return total;
}

void RankingDefinition::Parse(const pugi::xml_node& row)
{
    const pugi::xml_node reputation = row.child("Reputation");
    // Gold and silver fall back separately, so an element with only Gold changes that one and
    // keeps the inherited Silver.
    ReputationGold = ReadAttributeInt(reputation, "Gold", ReputationGold);
    ReputationSilver = ReadAttributeInt(reputation, "Silver", ReputationSilver);
    const pugi::xml_node rounds = row.child("Rounds");
    RoundsGold = ReadAttributeInt(rounds, "Gold", RoundsGold);
    RoundsSilver = ReadAttributeInt(rounds, "Silver", RoundsSilver);
    const pugi::xml_node deaths = row.child("Deaths");
    DeathsGold = ReadAttributeInt(deaths, "Gold", DeathsGold);
    DeathsSilver = ReadAttributeInt(deaths, "Silver", DeathsSilver);
}

} // namespace vek
