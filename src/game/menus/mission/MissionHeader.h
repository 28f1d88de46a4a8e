#pragma once

#include "engine/ui/menus/Menu.h"

#include <memory>

namespace vek {

class EncounterDefinition;
class GameSession;
class Label;
class MissionInfoPanel;

// The briefing's title strip: the shown node's or encounter's name and its row of stars, crew places and
// chests. Main thread only.
class MissionHeader final : public Menu
{
public:
    MissionHeader(MenuComponents* context, GameSession& session,
                  std::shared_ptr<const EncounterDefinition> encounter);
    ~MissionHeader() override;

    // None briefs the current node.
    void SetEncounter(std::shared_ptr<const EncounterDefinition> encounter);
    // The title's height in the layout; 0 without a title.
    float GetTitleHeight() const { return m_titleHeight; }
    void SetTitleVisible(bool visible);
    MissionInfoPanel& GetPanel() const { return *m_panel; }

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

private:
    Label* m_title = nullptr;
    float m_titleHeight = 0.0f;
    std::unique_ptr<MissionInfoPanel> m_panel;
};

} // namespace vek
