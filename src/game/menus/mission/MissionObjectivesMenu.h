#pragma once

#include "engine/ui/menus/Menu.h"

#include <functional>
#include <memory>

namespace vek {

class GameSession;
class MissionDescriptionScreen;
class MissionObjectivesScreen;

// The modal briefing before a boarding: the objectives page beside the mission's text, with the loadout
// (accept), difficulty (info) and back (cancel) buttons. Accept and cancel run their callbacks and close
// it; the difficulty button leaves it open. It takes all input. Main thread only.
class MissionObjectivesMenu final : public Menu
{
public:
    MissionObjectivesMenu(MenuComponents* context, GameSession& session);
    ~MissionObjectivesMenu() override;

    void UpdateDifficultyLabel();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    MissionObjectivesScreen& GetObjectives() const { return *m_objectives; }
    MissionDescriptionScreen& GetDescription() const { return *m_description; }

    // Assigned by the opener; empty ones do nothing.
    std::function<void()> onAccept;
    std::function<void()> onCancel;
    // The difficulty button.
    std::function<void()> onDifficulty;

private:
    std::shared_ptr<MissionObjectivesScreen> m_objectives;
    std::shared_ptr<MissionDescriptionScreen> m_description;
};

} // namespace vek
