#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/widgets/WidgetEffects.h"
#include "game/world/entities/ActorModifier.h"

#include <boost/function.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class Bar;
class Button;
class ParticleManager;
class PersonaDefinition;

// One member of the crew bar, from the layout sprite "crew_icon_wrapper": the portrait in its frame, the
// health bar gliding to the member's health, the modifier icons in turn, the dead frame and overlay once
// the member is down, and a dimming while the member has nothing left to do.
class CrewIcon final : public MenuItem
{
public:
    static constexpr float kHealthGlidePerSecond = 0.5f;
    static constexpr float kModifierSeconds = 1.5f;

    CrewIcon(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* layoutNode,
             ParticleManager* particles);
    ~CrewIcon() override;

    // From the texture cache only; none when the portrait is not cached.
    void SetPortrait(const PersonaDefinition& definition);
    // immediate: the bar jumps to the new health instead of gliding.
    void SetHealth(int32_t current, int32_t maximum, bool immediate);
    void SetModifiers(const std::unordered_map<std::string, std::vector<ActorModifier>>& modifiers);
    void ClearModifiers();
    // 0 full brightness, 1 black and transparent.
    void SetDimming(float amount);
    void SetSelected(bool selected);
    void SetScale(float scale);

    void DrawIcon(DrawContext& context);
    void DrawEffects(DrawContext& context);

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    boost::function<void()> callback;

    float GetHealthTarget() const { return m_healthTarget; }
    Bar* GetHealthBar() const { return m_healthBar; }
    Button* GetButton() const { return m_button; }
    uint8_t GetBrightness() const { return m_brightness; }
    size_t GetModifierCount() const { return m_modifiers.size(); }
    int GetModifierIndex() const { return m_modifierIndex; }
    bool IsSelected() const override { return m_selected; }
    const Texture& GetPortrait() const { return m_portrait; }
    size_t GetEffectCount() const { return m_effects.GetCount(); }

private:
    void OnButtonPressed();

    std::shared_ptr<MenuItem> m_layout;
    fpRect m_layoutRect;
    Texture m_portrait;
    std::vector<Texture> m_modifiers;
    Bar* m_healthBar = nullptr;
    Button* m_button = nullptr;
    fpRect m_buttonRect;
    MenuItem* m_modifiersPanel = nullptr;
    MenuItem* m_frame = nullptr;
    MenuItem* m_deadFrame = nullptr;
    MenuItem* m_deadOverlay = nullptr;
    WidgetEffects m_effects;
    float m_effectsScale = 1.0f;
    float m_healthTarget = 1.0f;
    float m_modifierTimer = 0.0f;
    int m_modifierIndex = 0;
    // All four bytes of the tint are equal; it follows the brightness at the next update.
    uint8_t m_tint = 255;
    uint8_t m_brightness = 255;
    bool m_selected = false;
};

} // namespace vek
