#pragma once

#include "engine/ui/menus/Menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class ExperienceRow;
class IndicatorBar;
class ParticleEffect;
class ParticleManager;
class World;

// One crew member's state while its bar fills.
struct ExperienceRowItem
{
    std::shared_ptr<ExperienceRow> row;
    std::string name;
    // The crew member fought in the battle; only then does the bar move.
    bool present = false;
    int32_t level = 0;
    float shownExperience = 0.0f;
    int32_t remainingGain = 0;
    // The bar can still move toward a next level.
    bool canLevel = false;
    std::shared_ptr<ParticleEffect> effect;
};

// The experience menu's crew panel: one row per selected crew member that fills its bar with the gain, one
// row after another, stopping on every level threshold for its owner's level-up. Main thread only.
class ExperienceMenuSub : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_experience_sub";
    static constexpr const char* kEffectsFile = "Effects/ui.pe";
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kRowPause = 0.3f;
    static constexpr float kTickTime = 0.1f;

    // category: the level category the rows show; share: each selected crew member's experience.
    ExperienceMenuSub(MenuComponents* context, World& world, std::string category, int32_t share);
    ~ExperienceMenuSub() override;

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // The threshold of level index L and of the level after it; 0 outside the category's list.
    int32_t MinOf(int32_t level) const;
    int32_t NextOf(int32_t level) const;

    // One fill step of the current row; false once every row is done.
    bool AdvanceBars(float dt);
    // True when the current row is done.
    bool FillRow(float amount);
    void FinishCurrentRow();
    void RefreshRow(ExperienceRowItem& item) const;
    void SkipFade();
    void ShowArea();
    // The first call shows "continue" and toggles it.
    void ShowContinue();
    // Starts an effect of the panel's particle set for the row at its bar's centre; nothing without it.
    void StartEffect(ExperienceRowItem& item, const std::string& name);

    std::vector<ExperienceRowItem>& GetRows() { return m_rows; }
    const std::vector<ExperienceRowItem>& GetRows() const { return m_rows; }
    size_t GetCurrentRow() const { return m_current; }
    float GetSpeed() const { return m_speed; }
    IndicatorBar* GetBar() const { return m_bar; }
    World& GetWorld() const { return m_world; }

private:
    void BuildRows(int32_t share);
    void AddRow(const std::string& name, bool present, int32_t gain);
    void Layout(float dt);
    int32_t StoredExperience(const std::string& name) const;
    void SetUpBar();

    World& m_world;
    std::unique_ptr<ParticleManager> m_particles;
    MenuItem* m_area = nullptr;
    std::vector<ExperienceRowItem> m_rows;
    std::string m_category;
    std::vector<int32_t> m_thresholds;
    float m_baseSpeed = 0.0f;
    float m_speed = 0.0f;
    size_t m_current = 0;
    float m_pause = 0.0f;
    float m_tick = 0.0f;
    bool m_continueShown = false;
    float m_fade = 0.0f;
    bool m_topAligned = false;
    IndicatorBar* m_bar = nullptr;
};

} // namespace vek
