#pragma once

#include "engine/ui/menus/Menu.h"
#include "game/hud/GameUIComponents.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class Bar;
class Label;
class ObjectivesList;
class ParticleManager;
class WidgetEffects;
class World;

// The objective list, the reputation, the territory's name and the guard-confirm bar ("ui_status" of
// "UI/ui"). The reputation and territory fade in only while something asks for them each frame, and stay on
// the space map; the bar follows the selected crew member's guard while the player confirms it.
class StatusUI final : public Menu
{
public:
    explicit StatusUI(GameUIComponents* context);
    ~StatusUI() override;

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Keeps the reputation and territory faded in for this frame.
    void KeepVisible() { m_keepVisible = true; }
    // Moves the objective list down by the extent from its home place.
    void PlaceObjectives(float extent);
    float GetFade() const { return m_fade; }

    // Handed on to the objective list; nothing without one. SetObjective: true when the entry is new.
    bool SetObjective(int32_t id, const std::string& name, const std::string& textId, const std::string& icon,
                      int32_t count, int32_t target);
    void CompleteObjective(const std::string& name);
    void FadeOutObjectives();
    void RelayoutObjectives();
    // Starts the effect again at the centre of the entry, when the list has it.
    void PlayObjectiveEffect(const std::string& effect, const std::string& entry);

    ObjectivesList* GetObjectives() const { return m_objectives; }
    const WidgetEffects* GetEffects() const { return m_effects.get(); }

private:
    void ShowReputation(float alpha);
    void ShowTerritory(float alpha);
    void ShowGuard(float dt);

    World& m_world;
    ObjectivesList* m_objectives = nullptr;
    MenuItem* m_reputationPanel = nullptr;
    Label* m_reputation = nullptr;
    Label* m_territory = nullptr;
    std::array<int32_t, 2> m_shownReputation{-1, -1};
    float m_fade = 0.0f;
    bool m_keepVisible = false;
    float m_objectivesHome = 0.0f;
    Label* m_guardLabel = nullptr;
    Bar* m_guardBar = nullptr;
    float m_guardAlpha = 0.0f;
    std::unique_ptr<ParticleManager> m_particles;
    std::unique_ptr<WidgetEffects> m_effects;
};

} // namespace vek
