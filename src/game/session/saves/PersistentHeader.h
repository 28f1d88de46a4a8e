#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/campaign/DifficultyDefinition.h"

#include <cstdint>
#include <set>
#include <string>

namespace vek {

class InputArchive;
class OutputArchive;

// The part of a campaign record that a profile slot shows and keeps on its own.
struct PersistentHeader
{
    // Seconds over every new-game-plus run.
    double TotalPlayTime = 0.0;
    // Seconds of this run.
    double CampaignPlayTime = 0.0;
    // A DifficultyDefinition name.
    std::string Difficulty;
    uint32_t TerritoryIndex = 0;
    // The lowest difficulty index of this run; this value while there is none.
    uint32_t LowestDifficultyIndex = 0x7fffffff;
    int32_t MissionsFailed = 0;
    // The sum of every encounter's reputation.
    int32_t Reputation = 0;
    int32_t RoundsPlayed = 0;
    // While set, the next start applies an outset.
    bool NewCampaignPending = true;
    bool NewGamePlus = false;
    // The build that started or last upgraded the campaign.
    int32_t PackedBuildVersion = 0;
    // Packs present while the campaign was played; never shrinks.
    std::set<std::string> ContentPacks;
    // BundleDefinition names whose announcement is done.
    std::set<std::string> AnnouncedBundles;

    void SaveHeader(OutputArchive& out) const;
    // A field older versions lack keeps its value. The difficulty must name one of `difficulties`; on
    // failure the header is unchanged.
    void
    LoadHeader(InputArchive& in,
               const DefinitionTable<DifficultyDefinition>& difficulties = DifficultyDefinition::GetTable());
};

} // namespace vek
