#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/WidgetEffects.h"

#include <cstdint>
#include <string>

namespace vek {

class ParticleManager;

// One ability of the ability menu's list, on a "button_ability" sprite of its own: the perk's name and icon,
// its level ("label_level") and a focus frame ("panel_ability_focus", hidden until asked for). Stays
// focusable while frozen. Main thread only.
class AbilityButton : public CompoundButton
{
public:
    static constexpr const char* kSpriteName = "button_ability";

    // particles: not owned, may be null (no effects).
    AbilityButton(MenuComponents* context, MenuItem* parent, SpritePtr tree, ParticleManager* particles);

    // The caption "perk_" + perk, the perk's icon when the texture cache holds it, and the level label for
    // a level of 0 or more.
    void SetAbility(const_string_ref perk, const_string_ref category, int32_t level);
    // Shows or hides the focus frame and plays its whole animation.
    void SetFocusVisible(bool visible);
    void PlayEffect(const std::string& name, bool force);

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const_string_ref GetPerk() const { return m_perk; }
    const_string_ref GetCategory() const { return m_category; }
    int32_t GetLevel() const { return m_level; }
    const Texture& GetIcon() const { return m_icon; }
    bool IsFocusVisible() const;
    const WidgetEffects& GetEffects() const { return m_effects; }

    // Where it lies in the list (the list's own coordinates), which sets the list's scroll limits.
    fpRect listRect;

private:
    WidgetEffects m_effects;
    MenuItem* m_iconPanel = nullptr;
    MenuItem* m_focusPanel = nullptr;
    Label* m_levelLabel = nullptr;
    Texture m_icon;
    const_string_ref m_perk;
    const_string_ref m_category;
    int32_t m_level = -1;
};

} // namespace vek
