#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/actions/Action.h"
#include "game/actions/ActionPrompt.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vek {

class Simulator;
class SpaceGame;
class World;
struct DrawContext;
struct SystemComponents;
struct UpdateInfo;
struct UserInput;

// The battle HUD. Until it exists it shows nothing; tests say whether a modal or a menu screen is open
// and whether it takes the input, and read what it was handed: each push of the simulators is noted in
// `pushes` as its name and arguments, and the callbacks are kept.
class UserInterface
{
public:
    UserInterface(SystemComponents&, World&) {}
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    void CreateScreens(SpaceGame&, Simulator&) {}

    // Whether the HUD used the input.
    bool HandleInput(UserInput&)
    {
        ++inputCount;
        return takesInput;
    }
    // Opens the pause menu on "cancel_or_pause" when allowed.
    bool HandleCancelOrPause(UserInput&)
    {
        ++pauseChecks;
        return false;
    }
    bool IsModalOpen() const { return modalOpen; }
    bool IsMenuScreenOpen() const { return menuScreenOpen; }
    void RequestBlur() {}
    void Update(const UpdateInfo&) { ++updateCount; }
    void Draw(DrawContext&) { ++drawCount; }
    // The callback runs once a difficulty has been chosen.
    void OpenDifficultyMenu(int mode, std::function<void()> chosen)
    {
        difficultyMode = mode;
        difficultyChosen = std::move(chosen);
    }

    // What the simulators push.
    void ShowBanner(const std::string& bannerId, const std::string& title, const std::string& text)
    {
        Note("ShowBanner " + bannerId + " " + title + " " + text);
    }
    // The faction whose turn it is; empty for none.
    void SetTurnText(const std::string& faction) { Note("SetTurnText " + faction); }
    void RefreshActions(bool reselect) { Note(std::string("RefreshActions ") + (reselect ? "1" : "0")); }
    void FlashActionDescription() { Note("FlashActionDescription"); }
    // Whether an entry of that action was chosen.
    bool SelectAction(const std::string& actionName)
    {
        Note("SelectAction " + actionName);
        return false;
    }
    // `display` not 0 fades the hint panel in and out over its life (seconds, taken when above 0).
    void ShowHintTextWithButtons(const std::vector<std::string>& inputActions, const std::string& text,
                                 int32_t& display, int32_t flag, float life)
    {
        Note("ShowHintTextWithButtons " + std::to_string(inputActions.size()) + " " + text + " " +
             std::to_string(display) + " " + std::to_string(flag) + " " + std::to_string(life));
    }
    void ShowControlHints(const std::vector<ActionPrompt>& prompts)
    {
        NotePrompts("ShowControlHints", prompts);
    }
    void ShowActionHints(const std::vector<ActionPrompt>& prompts, int32_t style)
    {
        NotePrompts("ShowActionHints " + std::to_string(style), prompts);
    }
    void ShowButtonHintsAt(const std::vector<ActionPrompt>& prompts, fpVector2 position, int32_t style)
    {
        NotePrompts("ShowButtonHintsAt " + std::to_string(position.x) + " " + std::to_string(position.y) +
                        " " + std::to_string(style),
                    prompts);
    }
    void ShowButtonHints(const std::vector<ActionPrompt>& prompts, int32_t mode, int32_t style)
    {
        NotePrompts("ShowButtonHints " + std::to_string(mode) + " " + std::to_string(style), prompts);
    }
    // Whether the effect started on that action's button.
    bool AddActionIconEffect(const std::string& actionName, const std::string& effectName, bool force)
    {
        Note("AddActionIconEffect " + actionName + " " + effectName + (force ? " 1" : " 0"));
        return false;
    }
    void SetActionBarEntryToggled(bool toggled)
    {
        Note(std::string("SetActionBarEntryToggled ") + (toggled ? "1" : "0"));
    }
    void KeepStatusVisible() { Note("KeepStatusVisible"); }
    bool IsMiniMapAvailable() const { return false; }
    bool IsMiniMapOpen() const { return false; }
    bool IsMiniMapPanning() const { return false; }
    // While the conversation box waits for the player.
    bool IsTalkWaiting() const { return false; }

    // The action bar's callbacks: an action chosen (with a text), the selection changed, an action hovered.
    using ActionChosenCallback =
        std::function<void(uint32_t actorId, const ActionPtr& action, const std::string& text)>;
    using ActionSelectionCallback = std::function<void(uint32_t actorId)>;
    using ActionHoverCallback = std::function<void(uint32_t actorId, const ActionPtr& action)>;
    // The crew bar's: whether the crew member was taken.
    using CrewSelectedCallback = std::function<bool(uint32_t actorId)>;
    void SetOnActionChosen(ActionChosenCallback callback) { onActionChosen = std::move(callback); }
    void SetOnActionSelectionChanged(ActionSelectionCallback callback)
    {
        onActionSelectionChanged = std::move(callback);
    }
    void SetOnActionHover(ActionHoverCallback callback) { onActionHover = std::move(callback); }
    void SetOnCrewSelected(CrewSelectedCallback callback) { onCrewSelected = std::move(callback); }

    std::vector<std::string> pushes;
    ActionChosenCallback onActionChosen;
    ActionSelectionCallback onActionSelectionChanged;
    ActionHoverCallback onActionHover;
    CrewSelectedCallback onCrewSelected;
    bool modalOpen = false;
    bool menuScreenOpen = false;
    bool takesInput = false;
    int inputCount = 0;
    int pauseChecks = 0;
    int updateCount = 0;
    int drawCount = 0;
    int difficultyMode = -1;
    std::function<void()> difficultyChosen;

private:
    void Note(std::string push) { pushes.push_back(std::move(push)); }
    void NotePrompts(std::string push, const std::vector<ActionPrompt>& prompts)
    {
        for (const ActionPrompt& prompt : prompts)
            push += " [" + prompt.Text + " " + prompt.InputAction + "]";
        Note(std::move(push));
    }
};

} // namespace vek
