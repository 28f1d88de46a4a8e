#pragma once

#include "game/hud/MenuCard.h"

#include <cstdint>

namespace vek {

class World;

// The experience a won mission gives the crew. Until it is built, a card that accept and cancel close.
class ExperienceMenu final : public MenuCard
{
public:
    ExperienceMenu(MenuComponents* context, World&, int32_t objectiveExperience, int32_t lootExperience,
                   int32_t difficultyBonus)
        : MenuCard(context, "ExperienceMenu"), objectiveExperience(objectiveExperience),
          lootExperience(lootExperience), difficultyBonus(difficultyBonus)
    {
    }

    const int32_t objectiveExperience;
    const int32_t lootExperience;
    const int32_t difficultyBonus;
};

} // namespace vek
