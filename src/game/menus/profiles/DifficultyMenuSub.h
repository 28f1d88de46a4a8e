#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/ui/menus/MenuItem.h"

#include <array>

namespace vek {

class DifficultyDefinition;

// The panel above the difficulty slots that describes one difficulty: its name and description, four
// gauges and the bonus it pays. Built from "menu_difficulty_top" without a parent; its owner updates,
// draws and feeds it. Main thread only.
class DifficultyMenuSub : public MenuItem
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_difficulty_top";
    static constexpr size_t kGaugeCount = 4;
    // The gauges' levels by difficulty table index (mission failure, enemy numbers, enemy damage, enemy
    // health); a later row takes the last one.
    static constexpr std::array<std::array<int, kGaugeCount>, 5> kGaugeLevels = {{
        {0, 1, 1, 1},
        {1, 2, 2, 2},
        {3, 3, 3, 2},
        {3, 3, 4, 3},
        {3, 4, 5, 4},
    }};
    static constexpr std::array<const char*, kGaugeCount> kGaugeNames = {
        "difficultybar_mission_failure", "difficultybar_enemy_numbers", "difficultybar_enemy_damage",
        "difficultybar_enemy_health"};

    // Table indexes are counted in difficulties, which must outlive the panel.
    DifficultyMenuSub(MenuComponents* context, const DefinitionTable<DifficultyDefinition>& difficulties);

    // Any part the layout lacks is skipped.
    void ShowDifficulty(const DifficultyDefinition& difficulty);

private:
    DifficultyMenuSub(MenuComponents* context, SpritePtr tree,
                      const DefinitionTable<DifficultyDefinition>& difficulties);

    const DefinitionTable<DifficultyDefinition>& m_difficulties;
};

} // namespace vek
