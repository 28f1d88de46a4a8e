#pragma once

#include "engine/ui/menus/Menu.h"
#include "game/hud/ActionBarCallbacks.h"
#include "game/hud/GameUIComponents.h"

#include <string>

namespace vek {

// The main battle screen ("ui_tactics_status" of "UI/ui") with the action bar, the crew bar, the minimap
// and the turn banner. Until they are built it shows its layout and records what the HUD hands on; it has
// no minimap.
class TacticsUI final : public Menu
{
public:
    explicit TacticsUI(GameUIComponents* context) : Menu(context, "UI/ui", "ui_tactics_status") {}

    // The crew-name label shows for 2 s.
    void FlashCrewName() { ++crewNameFlashes; }
    // The turn banner's faction; empty lets the banner leave.
    void SetTurnText(const std::string& faction) { turnText = faction; }
    // The action bar rebuilds at its next update; a reset, once asked for, stays until then.
    void RefreshActions(bool resetHighlight)
    {
        actionsDirty = true;
        resetHighlightRequested = resetHighlight || resetHighlightRequested;
    }
    // False: no icon shows that action.
    bool PlayIconEffect(const std::string&, const std::string&, bool) { return false; }
    // False: no entry has that action.
    bool SelectActionByName(const std::string&) { return false; }
    void SetActionEntryToggled(bool toggled) { actionEntryToggled = toggled; }
    void FlashActionDescription() { ++descriptionFlashes; }
    // How far the action bar reaches below its design height.
    float GetHeightAdjustment() const { return 0.0f; }
    // The minimap: shown on this screen; compact; expanded; dragged. There is none yet.
    bool IsMiniMapAvailable() const { return false; }
    bool IsMiniMapCompact() const { return false; }
    bool IsMiniMapOpen() const { return false; }
    bool IsMiniMapPanning() const { return false; }

    ActionChosenCallback onActionChosen;
    ActionSelectionCallback onActionCancel;
    ActionHoverCallback onActionConfirm;
    CrewSelectedCallback onCrewChosen;
    // What the HUD handed on, for tests.
    std::string turnText;
    bool actionsDirty = false;
    bool resetHighlightRequested = false;
    bool actionEntryToggled = false;
    int crewNameFlashes = 0;
    int descriptionFlashes = 0;
};

} // namespace vek
