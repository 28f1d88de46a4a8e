/*
 * Fills the labels and gauges of a standalone layout tree from one difficulty definition.
 * ShowDifficulty does the work and can be called again at any time, as it overwrites each part it
 * finds. Texts and multipliers come from the definition, while gauge levels come from a fixed
 * table, picked by the definition's place in m_difficulties. The definition passed in should
 * therefore belong to that same table.
 */
#include "game/menus/profiles/DifficultyMenuSub.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/menus/LayoutSprite.h"
#include "game/menus/profiles/DifficultyBar.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vek {
namespace {

constexpr std::array<const char*, DifficultyMenuSub::kGaugeCount> kGaugeTextIds = {
    "difficulty_mission_penalty", "difficulty_enemy_numbers", "difficulty_enemy_damage",
    "difficulty_enemy_health"};

// The bonus of a multiplier in whole percent, cut toward zero after adding the half.
int BonusPercent(float multiplier)
{
    // A multiplier of 1.25 gives 25 + 0.5, cut to 25.
    return static_cast<int>((multiplier - 1.0f) * 100.0f + 0.5f);
}

// The share of money a failed mission costs, in whole percent, rounded to the nearest.
std::string PenaltyText(float missionFailMoneyFactor)
{
    // A factor of 0.75 keeps three quarters of the money and reads " (25%)". The leading space
    // separates it from the caption it is appended to.
    return " (" + std::to_string(std::lround((1.0f - missionFailMoneyFactor) * 100.0f)) + "%)";
}

} // namespace

DifficultyMenuSub::DifficultyMenuSub(MenuComponents* context,
                                     const DefinitionTable<DifficultyDefinition>& difficulties)
    : DifficultyMenuSub(context, CreateLayoutSprite(context, kLayoutFile, kLayoutName), difficulties)
{
}

DifficultyMenuSub::DifficultyMenuSub(MenuComponents* context, SpritePtr tree,
                                     const DefinitionTable<DifficultyDefinition>& difficulties)
    : MenuItem(context, nullptr, MenuItemDesc::Empty(), tree.get(), 0), m_difficulties(difficulties)
{
    // The base class was given only the bare pointer, so the tree is handed on here before the
    // parameter goes out of scope.
    OwnLayoutTree(std::move(tree));
    if (Label* header = FindChild<Label>("label_header"))
        header->SetTextId("menu_difficulty_start_title");
}

void DifficultyMenuSub::ShowDifficulty(const DifficultyDefinition& difficulty)
{
    if (Label* name = FindChild<Label>("label_description_header"))
        name->SetTextId(difficulty.GetLocalizedNameId());
    if (Label* description = FindChild<Label>("label_description"))
        description->SetTextId(difficulty.GetLocalizedDescId().str());

    // A name the table does not know uses row 0, and an index past the end uses the last row: with
    // five rows, index 7 takes row 4.
    const size_t row =
        std::min(m_difficulties.FindIndex(difficulty.GetName().view()).value_or(0), kGaugeLevels.size() - 1);
    for (size_t gauge = 0; gauge < kGaugeCount; ++gauge) {
        DifficultyBar* bar = FindChild<DifficultyBar>(kGaugeNames[gauge]);
        if (!bar)
            continue;
        bar->SetLevel(kGaugeLevels[row][gauge]);
        // The first gauge carries a computed percentage, so its caption is set as finished text
        // instead of a text id. It keeps the language it was built in until ShowDifficulty runs
        // again.
        if (gauge == 0)
            bar->SetText(LocalizationHandler::LineOrKey(kGaugeTextIds[gauge]) +
                         PenaltyText(difficulty.GetMissionFailMoneyFactor()));
        else
            bar->SetTextId(kGaugeTextIds[gauge]);
    }

    if (Label* bonus = FindChild<Label>("label_bonus")) {
        bonus->SetTextId("difficulty_bonus");
        // Argument 0 is experience and argument 1 is money; the "difficulty_bonus" line has to use
        // them in that order.
        bonus->SetArgument(0, std::to_string(BonusPercent(difficulty.GetExperienceMultiplier())));
        bonus->SetArgument(1, std::to_string(BonusPercent(difficulty.GetMoneyMultiplier())));
    }
}

} // namespace vek
