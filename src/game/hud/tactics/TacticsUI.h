#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/ui/menus/Menu.h"
#include "game/hud/ActionBarCallbacks.h"
#include "game/hud/MiniMapHold.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class ActionsUI;
class Button;
class CrewUI;
class IndicatorBar;
class Label;
class MiniMapMenu;
class TurnUI;
struct GameUIComponents;

// The main battle screen ("ui_tactics_status" of "UI/ui"): the action bar, the crew bar, the minimap and
// its button, the money bar, the bottom bar with the pause and the roaming "activate" buttons, the selected
// member's name and the turn banner. It lays them out for the screen's width, hides them while a menu
// covers the battle, and keeps a touch on any bar from reaching the battle.
class TacticsUI final : public Menu
{
public:
    // The scale's reference: half the room beside the action buttons, in design units.
    static constexpr float kScaleReference = 600.0f;
    static constexpr float kNameSeconds = 2.0f;
    // The name label stays up while "HideNameLabel" is off.
    static constexpr float kNameAlways = 100.0f;
    static constexpr float kPhoneButtonScale = 20.0f / 11.0f;
    static constexpr float kPhoneBarHeight = 90.0f;
    static constexpr float kActionsTouchMargin = 16.0f;
    static constexpr float kCrewTouchMargin = 10.0f;
    static constexpr float kMiniMapButtonMargin = 16.0f;

    explicit TacticsUI(GameUIComponents* context);
    ~TacticsUI() override;

    // The crew-name label shows for 2 s.
    void FlashCrewName() { m_nameTimer = kNameSeconds; }
    // The turn banner's faction; empty lets the banner leave.
    void SetTurnText(const std::string& faction);
    void RefreshActions(bool resetHighlight);
    // False: no icon shows that action.
    bool PlayIconEffect(const std::string& action, const std::string& effect, bool force);
    // False: no entry has that action.
    bool SelectActionByName(const std::string& action);
    void SetActionEntryToggled(bool toggled);
    void FlashActionDescription();
    // How far the action bar reaches below its design height.
    float GetHeightAdjustment() const;

    // The minimap: shown and not on the second screen; compact; expanded; dragged.
    bool IsMiniMapAvailable() const;
    bool IsMiniMapCompact() const;
    bool IsMiniMapOpen() const;
    bool IsMiniMapPanning() const;
    // The root's hold flags of the frame.
    void ApplyMiniMapHold(const MiniMapHoldFlags& flags);
    bool IsMiniMapOnSecondScreen() const;

    // The bars' callbacks; the chosen one also serves the activate button. The crew bar's result is not
    // used.
    void SetOnActionChosen(ActionChosenCallback callback);
    void SetOnActionCancel(ActionSelectionCallback callback);
    void SetOnActionConfirm(ActionHoverCallback callback);
    void SetOnCrewSelected(CrewSelectedCallback callback);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // s = (screen width - bar width) / 2 / 600 within the layout's limits.
    static float ComputeScale(float screenWidth, float barWidth, float minimum, float maximum);

    ActionsUI* GetActionsUI() const { return m_actions; }
    CrewUI* GetCrewUI() const { return m_crew; }
    MiniMapMenu* GetMiniMap() const { return m_miniMap.get(); }
    TurnUI* GetTurnUI() const { return m_turn.get(); }
    Button* GetMiniMapButton() const { return m_miniMapButton; }
    MenuItem* GetStatusBar() const { return m_statusBar; }
    IndicatorBar* GetBottomBar() const { return m_bottomBar; }
    IndicatorBar* GetActionsBar() const { return m_actionsBar; }
    Label* GetCrewNameLabel() const { return m_crewName; }
    float GetScale() const { return m_scale; }
    float GetNameTimer() const { return m_nameTimer; }
    int32_t GetActivateIndex() const { return m_activateIndex; }

private:
    GameUIComponents* Game() const { return m_game; }
    void LayOut();
    void SetUpMiniMapButton(bool smallButtons);
    void SetUpBottomBar(bool smallButtons);
    void SetUpActionsBar();
    void OnActivate();
    bool IsOverBars(const fpVector2& point) const;
    void UpdateActivateEntry();
    void UpdateCrewName(float dt);
    bool IsBusy() const;

    ActionChosenCallback m_onActionChosen;
    std::shared_ptr<TurnUI> m_turn;
    std::shared_ptr<MiniMapMenu> m_miniMap;
    ActionsUI* m_actions = nullptr;
    CrewUI* m_crew = nullptr;
    MenuItem* m_mapArea = nullptr;
    Button* m_miniMapButton = nullptr;
    // Only its rectangle and visibility are used.
    MenuItem* m_statusBar = nullptr;
    IndicatorBar* m_bottomBar = nullptr;
    IndicatorBar* m_actionsBar = nullptr;
    Label* m_crewName = nullptr;
    MenuItem* m_description = nullptr;
    MenuItem* m_turnPanel = nullptr;
    float m_nameTimer = 0.0f;
    float m_scale = 1.0f;
    GameUIComponents* m_game = nullptr;
    Event<>::ConnectionHandle m_startupConnection;
    // The screen's rectangle at the last layout; the window may be resized.
    fpRect m_laidOutScreen;
    std::string m_hintText;
    int32_t m_activateIndex = 0;
};

} // namespace vek
