/*
 * Turns the state of the battle world into the numbers a won mission pays out. The counting only
 * reads the world, so the summary and the experience menu can each ask for it; the location's
 * result is then worked out from those numbers and a maximum alone.
 */
#include "game/mission/flow/MissionRewards.h"

#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/World.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vek {

MissionRewards CountMissionRewards(const World& world, float experienceMultiplier, int32_t piecesTaken)
{
    MissionRewards rewards;
    const EncounterDefinition* encounter = world.CurrentEncounter.get();
    if (!encounter)
        return rewards;
    rewards.objectiveExperience = encounter->experienceBase;
    for (const ObjectiveState& objective : world.MissionObjectives) {
        const MissionObjectiveDefinition* definition =
            MissionObjectiveDefinition::GetTable().FindRecord(objective.Name.view());
        if (!definition)
            continue;
        const bool done = objective.State >= ObjectiveState::kDone;
        // Unfinished objectives count here too.
        rewards.objectivePointsPossible += definition->reputation;
        if (done) {
            rewards.objectivePointsEarned += definition->reputation;
            rewards.objectiveExperience += definition->expReward;
        }
    }
    rewards.masterLootEntries = static_cast<int32_t>(encounter->masterLoot.size());
    rewards.masterLootCollected = CountMasterLootTaken(world) + piecesTaken;
    rewards.casualties = static_cast<int32_t>(world.LostCrew.size());
    rewards.lootExperience = encounter->experienceLoot * rewards.masterLootCollected;
    // Experience of 150 at a multiplier of 1.25 gives 37.5, rounded to 38; at 0.5 the negative
    // amount is raised to 0, so a low multiplier takes nothing away.
    const float bonus = static_cast<float>(rewards.objectiveExperience + rewards.lootExperience) *
                        (experienceMultiplier - 1.0f);
    rewards.difficultyBonus = std::max(static_cast<int32_t>(bonus + 0.5f), 0);
    return rewards;
}

// The inner max keeps the upper bound from falling below 0, as std::clamp requires. 4 earned, 2
// collected and 1 lost make 5, cut to 4 under a maximum of 4.
int32_t LocationResult(const MissionRewards& rewards, int32_t maximum)
{
    return std::clamp(rewards.objectivePointsEarned + rewards.masterLootCollected - rewards.casualties, 0,
                      std::max(maximum, 0));
}

int32_t CountMasterLootTaken(const World& world)
{
    if (!world.CurrentEncounter)
        return 0;
    int32_t pieces = 0;
    // A copy to cross pieces off, so one taken piece matches one entry: entries A, A, B against
    // taken A, B, B count 2.
    std::vector<std::string> left = world.LootTaken;
    for (const const_string_ref piece : world.CurrentEncounter->masterLoot) {
        const auto found = std::ranges::find(left, piece.view());
        if (found == left.end())
            continue;
        left.erase(found);
        ++pieces;
    }
    return pieces;
}

} // namespace vek
