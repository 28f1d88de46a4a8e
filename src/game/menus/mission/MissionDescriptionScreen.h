#pragma once

#include "engine/ui/menus/Menu.h"

#include <functional>
#include <memory>

namespace vek {

class GameSession;
class IndicatorBar;
class MissionInfoPanel;
class SpaceWorld;

// The mission briefing's text with its button bar. Mode 0, on the space map, briefs the shown node: a speech
// bubble beside it when the menus' "SpaceMapBriefingDynamic" is set, else a fixed panel. Mode 1, in a
// battle, shows the running encounter's text with the loadout and difficulty buttons. Main thread only.
class MissionDescriptionScreen final : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr int32_t kSpaceMapMode = 0;
    static constexpr int32_t kBattleMode = 1;

    // The world is needed by mode 0's bubble only.
    MissionDescriptionScreen(MenuComponents* context, int32_t mode, GameSession& session, SpaceWorld* world);
    ~MissionDescriptionScreen() override;

    void Refresh();
    MissionInfoPanel& GetPanel() const { return *m_panel; }
    IndicatorBar* GetBar() const { return m_bar; }

    // Input waits while a conversation or a camera tour runs.
    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Assigned by the owner; empty ones do nothing.
    std::function<void()> onAccept;
    std::function<void()> onCancel;
    std::function<void()> onInfo;

private:
    void SetBarEntries(int32_t mode);
    bool IsTourRunning() const;

    GameSession& m_session;
    SpaceWorld* m_world = nullptr;
    IndicatorBar* m_bar = nullptr;
    std::unique_ptr<MissionInfoPanel> m_panel;
};

} // namespace vek
