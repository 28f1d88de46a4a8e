#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/ui/widgets/DynamicMenu.h"

#include <functional>
#include <memory>
#include <string>

namespace vek {

class CompoundButton;
class MissionObjectivesScreen;
class PauseMenuSub;
class World;

// The battle's pause menu: loadout, options, leaving the mission (skip the tutorial, restart or abort, by
// the encounter) and leaving to the main menu, the last two confirmed by a popup, with a side panel that the
// HUD draws through DrawSubMenus: the mission's objectives on a boarding, else the encounter's name. A yes to
// leaving the mission raises the world's MissionExitConfirmed and closes the menu; a yes to leaving the game
// raises QuitGameEvent. An answer that comes after the menu is gone reaches nothing. Main thread only.
class PauseMenu final : public DynamicMenu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kSpriteName = "menu_pause";
    static constexpr int32_t kObjectivesPanel = 0;
    static constexpr int32_t kSubPanel = 1;
    static constexpr int32_t kYes = 1;

    // The battle comes from the HUD's components; another context gives a menu without one. Any mode other
    // than the two panels gives no side panel.
    PauseMenu(MenuComponents* context, int32_t mode);
    ~PauseMenu() override;

    // Plays "intro" again, on the side panel too.
    void RestartIntro();
    void DrawSubMenus(DrawContext& context);

    void OnLoadout();
    void OnOptions();
    void OnAbort();
    void OnExit();
    void OnAbortAnswer(int index);
    void OnExitAnswer(int index);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    // Sounds the cancel cue once per closing.
    void Close() override;

    CompoundButton* GetLeaveButton() const { return m_leave; }
    PauseMenuSub* GetSubPanel() const { return m_sub.get(); }
    MissionObjectivesScreen* GetObjectivesPanel() const { return m_objectives.get(); }

    // Set by the opener; an empty one makes its button do nothing.
    std::function<void()> onLoadout;
    std::function<void()> onOptions;

private:
    void AddLeaveButton();
    bool IsLeaveAllowed() const;
    void ConfirmWith(const std::string& title, const std::string& text, void (PauseMenu::*answer)(int));

    World* m_world = nullptr;
    CompoundButton* m_leave = nullptr;
    std::shared_ptr<PauseMenuSub> m_sub;
    std::shared_ptr<MissionObjectivesScreen> m_objectives;
    ConnectionHandle m_popupConnection;
};

} // namespace vek
