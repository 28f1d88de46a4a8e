#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/ui/menus/MenuItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vek {

class Actor;
class BracketIndicator;
class CrewIcon;
class ParticleManager;
struct GameUIComponents;

// The layout part "crewui": the crew bar of the tactics screen, one icon per member of the campaign's
// roster, read anew from the battle every frame. A touch on an icon reports that member through the one
// callback; the bar changes nothing itself.
class CrewUI final : public MenuItem
{
public:
    CrewUI(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    ~CrewUI() override;

    void SetLayout(const fpRect& avoidArea, float scale);
    // The union of the icons' screen rectangles; zero without icons.
    fpRect GetIconsBounds() const;
    // How far the icon row reaches beyond its design height at the layout's scale.
    float GetHeightAdjustment() const { return m_heightAdjustment; }
    void OnIconPressed(int slot);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    std::function<void(uint32_t actorId)> crewSelected;

    const std::vector<CrewIcon*>& GetIcons() const { return m_icons; }
    BracketIndicator* GetBracketIndicator() const { return m_bracket; }
    bool IsBracketHidden() const { return m_bracketHidden; }

private:
    bool IsTactics() const;
    bool IsPlayerTurn() const;
    // The first of the battle's crew whose definition is named so.
    Actor* FindMember(const std::string& name) const;
    void Layout();

    GameUIComponents* m_game = nullptr;
    std::shared_ptr<ParticleManager> m_particles;
    std::vector<CrewIcon*> m_icons;
    BracketIndicator* m_bracket = nullptr;
    bool m_rebuild = true;
    bool m_bracketHidden = false;
    float m_scale = 1.0f;
    float m_heightAdjustment = 0.0f;
    fpRect m_avoidArea;
};

} // namespace vek
