#pragma once

#include "game/menus/crew/CrewLevel.h"
#include "game/menus/crew/InfoPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vek {

class AbilityMenu;
class GameSession;
struct PersonaState;

// The info panel of a crew member ("info_crew"): the common parts, a row of attributes (hit points,
// movement, ranged and melee damage), the level and experience, and the crew member's ability menu, which
// covers the panel while it is open and takes all of its input, updates and drawing. Main thread only.
class InfoPanelCrew : public InfoPanel
{
public:
    static constexpr const char* kSpriteName = "info_crew";

    // The session outlives the panel.
    InfoPanelCrew(MenuComponents* context, GameSession& session);
    ~InfoPanelCrew() override;

    // Damage texts are the minimum, or "minimum-maximum" with an extra. Nothing without the attribute part.
    void SetStats(int32_t hitPoints, int32_t movement, int32_t rangedMinimum, int32_t rangedExtra,
                  int32_t meleeMinimum, int32_t meleeExtra, const PersonaState& state);
    // Empties the attribute row and the level lines. Nothing without the attribute part.
    void Clear();

    bool HasOpenSubMenu() const override { return m_abilityMenu != nullptr; }
    // Opens the ability menu of crewName over the panel, with the stored experience; nothing while the
    // name is empty.
    void OpenDetails() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const std::shared_ptr<AbilityMenu>& GetAbilityMenu() const { return m_abilityMenu; }

    // The crew member shown; the info screen sets it.
    std::string crewName;

protected:
    void RebuildTexts() override;

private:
    void ShowExperienceIcons(bool shown);

    GameSession* m_session;
    std::shared_ptr<AbilityMenu> m_abilityMenu;
    MenuItem* m_attributes = nullptr;
    MenuItem* m_experienceIcon = nullptr;
    MenuItem* m_experienceIconSmall = nullptr;
    Label* m_classLabel = nullptr;
    Label* m_experience = nullptr;
    Label* m_next = nullptr;
    // What the level lines show, kept for a language change.
    std::optional<CrewLevel> m_level;
};

} // namespace vek
