#pragma once

#include <cstdint>

namespace vek {

class World;

// What a won mission earned, counted from the battle world.
struct MissionRewards
{
    // Summed "Reputation" of the done and of all the mission's objectives.
    int32_t objectivePointsEarned = 0;
    int32_t objectivePointsPossible = 0;
    // "MasterLoot" entries of the encounter, and those pieces taken this mission.
    int32_t masterLootEntries = 0;
    int32_t masterLootCollected = 0;
    // Crew lost in the mission.
    int32_t casualties = 0;
    // "ExpReward" "Base" plus the done objectives' "ExpReward".
    int32_t objectiveExperience = 0;
    // "ExpReward" "Loot" for each piece collected.
    int32_t lootExperience = 0;
    // The difficulty's share on top of both, never below 0.
    int32_t difficultyBonus = 0;
};

// Nothing but zeros without a current encounter; a difficulty multiplier of 1 gives no bonus. piecesTaken:
// the one-time shop pieces bought this mission, which count beside the master loot picked up.
MissionRewards CountMissionRewards(const World& world, float experienceMultiplier, int32_t piecesTaken = 0);
// The current encounter's "MasterLoot" entries among the loot taken this mission, each entry once.
int32_t CountMasterLootTaken(const World& world);

// The location's result: earned and collected points less the casualties, within 0..maximum.
int32_t LocationResult(const MissionRewards& rewards, int32_t maximum);

} // namespace vek
