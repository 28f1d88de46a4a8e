#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/ui/menus/Menu.h"
#include "game/menus/ranking/RankingMedals.h"
#include "game/session/saves/PersistentHeader.h"

#include <array>
#include <cstdint>

namespace vek {

class AchievementProgress;
class DifficultyDefinition;
class IndicatorBar;
struct LogoFade;

// The end of a finished campaign: its rounds, reputation against the most the territories offer, deaths,
// play time and easiest difficulty, a medal for each of the first three, and the achievements they
// unlock. "done" shows after a short delay; the menu closes itself and the opener decides what follows.
class RankingMenu : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/main_menus";
    static constexpr const char* kLayoutName = "menu_ranking";
    // Seconds before "done" shows and accept closes the menu.
    static constexpr float kDelay = 3.0f;
    static constexpr const char* kAllGoldAchievement = "ach_max_ranking_any";
    static constexpr const char* kAllGoldEliteAchievement = "ach_max_ranking_elite";
    static constexpr const char* kEliteDifficulty = "Elite";

    // logo: the front end's logo fade, or null. Computes the most reputation over the territories' maps,
    // fills the labels and unlocks the achievements at once.
    RankingMenu(MenuComponents* context, LogoFade* logo, const PersistentHeader& header);
    RankingMenu(MenuComponents* context, LogoFade* logo, const PersistentHeader& header,
                const DefinitionTable<DifficultyDefinition>& difficulties);
    ~RankingMenu() override;

    // The difficulty's own achievements on every showing; with three gold medals also the all-gold one,
    // and on "Elite" its own. An easiest-difficulty index outside the table unlocks no difficulty
    // achievement.
    void UnlockAchievements(AchievementProgress& progress) const;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    int32_t GetMaxReputation() const { return m_maxReputation; }
    const RankingMedals& GetMedals() const { return m_medals; }
    float GetDelay() const { return m_delay; }
    // The medal sprite on the panel (0 reputation, 1 rounds, 2 deaths); null without its panel.
    const Sprite* GetMedalSprite(size_t index) const { return m_medalSlots.at(index).sprite.get(); }

private:
    struct MedalSlot
    {
        SpritePtr sprite;
        const MenuItem* panel = nullptr;
        // The sprite's bounds centre while at the origin, so that placing it centres it.
        fpVector2 centre;
    };

    void FillLabels();
    void SetLabel(const char* name, const std::string& text, bool isTextId);
    void CreateMedals();
    void SetUpIndicatorBar();
    void PlaceMedals(float dt);

    LogoFade* m_logo;
    PersistentHeader m_header;
    // Null when the header's index names no difficulty.
    const DifficultyDefinition* m_difficulty = nullptr;
    int32_t m_maxReputation = 0;
    RankingMedals m_medals;
    float m_delay = kDelay;
    std::array<MedalSlot, 3> m_medalSlots;
    IndicatorBar* m_bar = nullptr;
};

} // namespace vek
