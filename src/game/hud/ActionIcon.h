#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/widgets/WidgetEffects.h"

#include <boost/function.hpp>

namespace vek {

class Action;
class Button;
class Label;
class ParticleManager;

// One button of the action bar, from the layout sprite "action_wrapper": the action's icon, the turns left
// on its cooldown, its uses left and its effects. A frozen (greyed) icon still reports a touch. The bar
// draws its icons in three passes so that every label lies above every image and every effect above all.
class ActionIcon final : public MenuItem
{
public:
    ActionIcon(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* layoutNode,
               ParticleManager* particles);
    ~ActionIcon() override;

    void SetAction(const Action& action);
    // Turns left; 1 or more deselects the icon and shows the number.
    void SetCooldown(int turns);
    // "x" and the number; at 0 in the icon panel's colour.
    void SetUsesLeft(int uses);
    // Off also clears the latch.
    void SetSelected(bool selected);
    void SetLatched(bool latched) { m_latched = latched; }
    bool IsLatched() const { return m_latched; }
    void SetFrozen(bool frozen);
    void SetScale(float scale);
    bool PlayEffect(const char* name, bool force);
    // Where the icon image is centred, on the pixel grid.
    fpVector2 GetIconCentre() const;

    void DrawIcon(DrawContext& context);
    void DrawLabels(DrawContext& context);
    void DrawEffects(DrawContext& context);

    // Resets the world's aim timer when the touch lands on the button, so that it aims at nothing.
    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    // The layout and button, without the count labels.
    void Draw(DrawContext& context) override;

    boost::function<void()> callback;

    Button* GetButton() const { return m_button; }
    Label* GetCooldownLabel() const { return m_cooldownLabel; }
    Label* GetUsesLabel() const { return m_usesLabel; }
    MenuItem* GetUsesPanel() const { return m_usesPanel; }
    MenuItem* GetLayout() const { return m_layout.get(); }
    const Texture& GetIconTexture() const { return m_texture; }
    float GetEffectsScale() const { return m_effectsScale; }

private:
    void OnButtonPressed();

    WidgetEffects m_effects;
    std::shared_ptr<MenuItem> m_layout;
    fpRect m_layoutRect;
    Button* m_button = nullptr;
    fpRect m_buttonRect;
    Label* m_cooldownLabel = nullptr;
    fpRect m_cooldownRect;
    MenuItem* m_usesPanel = nullptr;
    Label* m_usesLabel = nullptr;
    fpRect m_usesRect;
    MenuItem* m_iconPanel = nullptr;
    Texture m_texture;
    int m_cooldownShown = -1;
    int m_usesShown = -1;
    float m_effectsScale = 1.0f;
    bool m_latched = false;
};

} // namespace vek
