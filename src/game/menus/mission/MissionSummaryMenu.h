#pragma once

#include "game/hud/MenuCard.h"

#include <cstdint>
#include <memory>

namespace vek {

class EncounterDefinition;
struct EncounterProgress;

// What a won mission earned, as the summary counts it.
struct MissionSummaryValues
{
    // The location's record, its best result still from before the mission.
    std::shared_ptr<EncounterProgress> location;
    std::shared_ptr<const EncounterDefinition> encounter;
    int32_t previousBest = 0;
    int32_t objectivePointsEarned = 0;
    int32_t objectivePointsPossible = 0;
    int32_t masterLootEntries = 0;
    int32_t masterLootCollected = 0;
    int32_t casualties = 0;
};

// The reputation a won mission earned. Until it is built, a card that accept and cancel close.
class MissionSummaryMenu final : public MenuCard
{
public:
    MissionSummaryMenu(MenuComponents* context, MissionSummaryValues values)
        : MenuCard(context, "MissionSummaryMenu"), values(std::move(values))
    {
    }

    const MissionSummaryValues values;
};

} // namespace vek
