#pragma once

#include "engine/ui/menus/Menu.h"
#include "game/hud/GameUIComponents.h"

#include <cstdint>
#include <string>

namespace vek {

// The objective list, the reputation and the territory ("ui_status" of "UI/ui"). Until it is built it shows
// its layout and records what the HUD hands on.
class StatusUI final : public Menu
{
public:
    explicit StatusUI(GameUIComponents* context) : Menu(context, "UI/ui", "ui_status") {}

    // Keeps the reputation and territory faded in for this frame.
    void KeepVisible() { keptVisible = true; }
    // Moves the objective list down by the extent from its home place.
    void PlaceObjectives(float extent) { objectivesExtent = extent; }
    void SetObjective(int32_t id, const std::string& name, const std::string& textId, const std::string& icon,
                      int32_t count, int32_t target)
    {
        lastObjective = {id, name, textId, icon, count, target};
    }
    void CompleteObjective(const std::string& name) { completedObjective = name; }
    void FadeOutObjectives() { ++objectiveFadeOuts; }
    void RelayoutObjectives() { ++objectiveRelayouts; }
    void PlayObjectiveEffect(const std::string& effect, const std::string& entry)
    {
        objectiveEffect = effect + " " + entry;
    }

    struct Objective
    {
        int32_t id = 0;
        std::string name;
        std::string textId;
        std::string icon;
        int32_t count = 0;
        int32_t target = 0;
    };
    // What the HUD handed on, for tests.
    Objective lastObjective;
    std::string completedObjective;
    std::string objectiveEffect;
    float objectivesExtent = 0.0f;
    bool keptVisible = false;
    int objectiveFadeOuts = 0;
    int objectiveRelayouts = 0;
};

} // namespace vek
