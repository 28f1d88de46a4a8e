#pragma once

#include "engine/ui/menus/Menu.h"
#include "game/hud/GameUIComponents.h"

#include <array>
#include <cstdint>
#include <string>

namespace vek {

class Label;
class World;

// The objective list, the reputation and the territory's name ("ui_status" of "UI/ui"). The reputation and
// territory fade in only while something asks for them each frame, and stay on the space map.
class StatusUI final : public Menu
{
public:
    explicit StatusUI(GameUIComponents* context);

    void Update(const UpdateInfo& info) override;

    // Keeps the reputation and territory faded in for this frame.
    void KeepVisible() { m_keepVisible = true; }
    // Moves the objective list down by the extent from its home place.
    void PlaceObjectives(float extent);
    float GetFade() const { return m_fade; }

    // The objective list is not built yet: until it is, the screen records what the HUD hands on.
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
    int objectiveFadeOuts = 0;
    int objectiveRelayouts = 0;

private:
    void ShowReputation(float alpha);
    void ShowTerritory(float alpha);

    World& m_world;
    MenuItem* m_objectives = nullptr;
    MenuItem* m_reputationPanel = nullptr;
    Label* m_reputation = nullptr;
    Label* m_territory = nullptr;
    std::array<int32_t, 2> m_shownReputation{-1, -1};
    float m_fade = 0.0f;
    bool m_keepVisible = false;
    float m_objectivesHome = 0.0f;
};

} // namespace vek
