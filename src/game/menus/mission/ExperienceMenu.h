#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/Menu.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vek {

class ExperienceMenuSub;
class World;

// The experience a won mission gives the crew: the sources appear line by line (objectives, loot, the
// difficulty's bonus, the total and each crew member's share), then each crew member's bar fills; a bar
// reaching a level celebrates it and the ability menu reveals the ability reached, then the filling goes
// on. Accept, cancel or "skip" hurry it; "continue" or cancel at the end close it. Main thread only.
class ExperienceMenu final : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_experience";
    static constexpr const char* kCategory = "upgrades";
    static constexpr float kStepTime = 0.4f;

    enum Step : int32_t
    {
        kReveal = 0,
        kFilling = 1,
        kLevelUp = 2,
        kAbilityReveal = 3,
        kContinue = 4,
        kWaiting = 5,
    };
    static constexpr size_t kSourceCount = 5;

    // The opener of the ability menu at a level-up: (crew name, experience override, category, level
    // index). The game's own opens a real AbilityMenu; tests put in their own.
    using AbilityMenuMaker =
        std::function<std::shared_ptr<Menu>(const std::string&, int32_t, std::string_view, int32_t)>;

    ExperienceMenu(MenuComponents* context, World& world, int32_t objectiveExperience, int32_t lootExperience,
                   int32_t difficultyBonus);
    ~ExperienceMenu() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const int32_t objectiveExperience;
    const int32_t lootExperience;
    const int32_t difficultyBonus;
    AbilityMenuMaker makeAbilityMenu;

    int32_t GetStep() const { return m_step; }
    int32_t GetShare() const { return m_share; }
    bool IsSourceShown(size_t index) const { return m_sources.at(index).shown; }
    ExperienceMenuSub& GetSub() const { return *m_sub; }
    const std::shared_ptr<Menu>& GetAbilityMenu() const { return m_abilityMenu; }

private:
    struct Source
    {
        MenuItem* label = nullptr;
        MenuItem* value = nullptr;
        MenuItem* icon = nullptr;
        bool shown = false;
    };

    void BuildSources();
    void RevealNext();
    bool CheckLevelUp();
    void StartAbilityReveal();
    void PlaySound(const char* cue) const;

    World& m_world;
    std::array<Source, kSourceCount> m_sources;
    MenuItem* m_totalLine = nullptr;
    int32_t m_share = 0;
    std::shared_ptr<ExperienceMenuSub> m_sub;
    std::shared_ptr<Menu> m_abilityMenu;
    Texture m_background;
    int32_t m_step = kReveal;
    float m_timer = kStepTime;
    bool m_skipping = false;
    size_t m_levellingRow = 0;
};

} // namespace vek
