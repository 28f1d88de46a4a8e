#pragma once

#include "engine/ui/menus/Menu.h"
#include "game/menus/mission/SummaryStarRow.h"

#include <cstdint>
#include <string>

namespace vek {

class IndicatorBar;

// The summary's second panel: the location's name and its best result as stars, the territory with the
// player's reputation, the change this mission made, and "continue". Its owner updates, draws and feeds
// it. Main thread only.
class MissionSummaryMenuSub : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_mission_summary_sub";
    static constexpr float kDefaultSpacing = 69.0f;

    // previousBest stars of maximum lit; reputation is the player's before this mission's gain.
    MissionSummaryMenuSub(MenuComponents* context, int32_t previousBest, int32_t maximum, int32_t reputation,
                          const std::string& title);

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // The first call shows "continue" and toggles it; later calls do nothing.
    void ShowContinue();
    // Lights the stars from index `from` up to `to` - 1 with their animation.
    void LightStars(int32_t from, int32_t to);
    // Shows the part when the layout has it.
    void ShowPart(const char* name);

    const SummaryStarRow& GetStars() const { return m_stars; }
    bool IsContinueShown() const { return m_continueShown; }
    IndicatorBar* GetBar() const { return m_bar; }

private:
    void SetUpBar();

    SummaryStarRow m_stars;
    MenuItem* m_starPanel = nullptr;
    IndicatorBar* m_bar = nullptr;
    float m_spacing = kDefaultSpacing;
    bool m_continueShown = false;
};

} // namespace vek
