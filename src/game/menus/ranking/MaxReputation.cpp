/*
 * Works out how much reputation a campaign's territories have to offer. The territories' maps are
 * loaded one after another into a single reused SpaceMap, their nodes are resolved to encounter
 * definitions by name, and those encounters are scored from their objectives and master loot. The
 * running total stays in 64 bits until the end, and a map that throws while loading is skipped
 * without stopping the rest.
 */
#include "game/menus/ranking/MaxReputation.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/space/SpaceMap.h"
#include "game/space/TerritoryDefinition.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <set>
#include <string>

namespace vek {

int64_t GetEncounterReputation(const EncounterDefinition& encounter,
                               const DefinitionTable<MissionObjectiveDefinition>& objectives)
{
    if (encounter.missionType != EncounterKind::Zarpo)
        return 0;
    int64_t sum = 0;
    // Objectives worth 5 and 3 with two loot entries give 5 + 3 + 2 = 10. An objective listed
    // twice counts twice.
    for (const EncounterObjective& objective : encounter.missionObjectives)
        if (const MissionObjectiveDefinition* found = objectives.FindRecord(objective.name))
            sum += found->reputation;
    return sum + static_cast<int64_t>(encounter.masterLoot.size());
}

int32_t ComputeMaxReputation(const DefinitionTable<TerritoryDefinition>& territories, AssetHandler& assets)
{
    const DefinitionTable<EncounterDefinition>& encounters = EncounterDefinition::GetTable();
    const DefinitionTable<MissionObjectiveDefinition>& objectives = MissionObjectiveDefinition::GetTable();
    // Limits the logging only: a failing map that two territories share is still tried twice.
    std::set<std::string> failedMaps;
    int64_t sum = 0;
    SpaceMap map;
    for (size_t i = 0; i < territories.GetCount(); ++i) {
        const std::string name = territories.GetAt(i)->Map.str();
        try {
            map.Load(name, assets);
        } catch (const std::exception& error) {
            if (failedMaps.insert(name).second)
                LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                                "Ranking: the map '" + name +
                                    "' adds nothing to the most reputation: " + error.what());
            continue;
        }
        // The load has cleared the encounters the table lacks.
        for (const SpaceMapNode& node : map.GetNodes())
            if (const EncounterDefinition* encounter = encounters.FindRecord(node.encounter))
                sum += GetEncounterReputation(*encounter, objectives);
    }
    // Clamped before the narrowing, so a sum of 3,000,000,000 returns 2,147,483,647 instead of
    // wrapping to a negative number.
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace vek
