#pragma once

#include "engine/ui/menus/Menu.h"
#include "game/hud/AlarmRows.h"
#include "game/hud/GameUIComponents.h"

#include <memory>
#include <vector>

namespace vek {

class Label;
class ParticleEffect;
class ParticleManager;
class World;

// The alarm's countdown and threat pips ("ui_alarm" of "UI/ui"), read from the world each frame: every
// countdown step ticks with a sound, a glow and sparks, and the pips say which reinforcements, turrets and
// self-destruct are active or still to come.
class AlarmUI final : public Menu
{
public:
    explicit AlarmUI(GameUIComponents* context);
    ~AlarmUI() override;

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const std::vector<std::shared_ptr<MenuItem>>& GetRows() const { return m_rows; }
    float GetGlow() const { return m_glow; }

private:
    void Tick();
    void RebuildRows(const AlarmState& state);
    void AddRow(const AlarmRow& row);

    World& m_world;
    std::vector<std::shared_ptr<MenuItem>> m_rows;
    int32_t m_shownCountdown = -1;
    int32_t m_shownStep = -1;
    bool m_shownRaised = false;
    float m_glow = 0.0f;
    float m_boostTime = 0.0f;
    Label* m_label = nullptr;
    MenuItem* m_active = nullptr;
    MenuItem* m_glowPanel = nullptr;
    std::unique_ptr<ParticleManager> m_particles;
    std::shared_ptr<ParticleEffect> m_tickEffect;
    bool m_loggedTruncation = false;
};

} // namespace vek
