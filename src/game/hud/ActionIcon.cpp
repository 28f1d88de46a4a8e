/*
 * Shows one action as a button with its picture, cooldown, uses left and effects, and passes
 * presses on to the owner's callback. The constructor finds the parts in the layout and keeps
 * their original rects, from which SetScale works out every later size. Drawing is split: Draw
 * paints the layout without the counters, and DrawIcon, DrawLabels and DrawEffects paint the rest
 * when the owner calls them. Parts missing from the layout stay null and are tested before use.
 */
#include "game/hud/ActionIcon.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "game/actions/Action.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/world/World.h"

#include <string>

namespace vek {
namespace {

// The effects are drawn at three quarters of the icon's scale, so an icon at scale 2 has effects
// at 1.5.
constexpr float kEffectsShare = 0.75f;

// Turns a layout rect into one relative to the origin, with position and size both scaled. A part
// at 110, 220 of size 40 by 20, with its origin at 100, 200 and scale 0.5, becomes 5, 10 of size
// 20 by 10.
fpRect Offset(const fpRect& part, const fpRect& origin, float scale)
{
    return fpRect((part.x - origin.x) * scale, (part.y - origin.y) * scale, part.width * scale,
                  part.height * scale);
}

// The left and top edges belong to the rect, the right and bottom ones do not, so a point on the
// border of two adjoining rects is inside only one. With x 10 and width 5, 10 is inside and 15 is
// not.
bool Inside(const fpRect& rect, const fpVector2& point)
{
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y &&
           point.y < rect.y + rect.height;
}

} // namespace

ActionIcon::ActionIcon(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                       Sprite* layoutNode, ParticleManager* particles)
    : MenuItem(context, parent, desc, layoutNode, 0), m_effects(particles)
{
    // The bar makes the tree for the icon alone; a tree held elsewhere is only shared.
    if (layoutNode != nullptr)
        OwnLayoutTree(SpritePtr(layoutNode));
    m_layout = FindChildByName("action");
    if (!m_layout)
        return;
    // This rect and the part rects below are taken once, before any scaling. SetScale starts from
    // them each time, so repeated calls do not add up.
    m_layoutRect = m_layout->GetScreenRect();
    m_button = m_layout->FindChild<Button>("button_action");
    if (m_button != nullptr) {
        m_iconPanel = m_button->FindChildByName("panel_action_icon").get();
        m_button->callback = [this] { OnButtonPressed(); };
        // A greyed action can still be touched, and says why it cannot run.
        m_button->frozenInputAllowed = true;
        m_button->frozenCallbackAllowed = true;
        m_buttonRect = m_button->GetScreenRect();
    }
    m_cooldownLabel = m_layout->FindChild<Label>("label_action_cooldown");
    if (m_cooldownLabel != nullptr)
        m_cooldownRect = m_cooldownLabel->GetScreenRect();
    m_usesPanel = m_layout->FindChildByName("panel_action_consumable").get();
    // The uses panel and label stay hidden until SetUsesLeft is called, so an action without a
    // limit shows no count.
    if (m_usesPanel != nullptr)
        m_usesPanel->hidden = true;
    m_usesLabel = m_layout->FindChild<Label>("label_action_consumable");
    if (m_usesLabel != nullptr) {
        m_usesLabel->hidden = true;
        m_usesRect = m_usesLabel->GetScreenRect();
    }
}

ActionIcon::~ActionIcon() = default;

void ActionIcon::SetAction(const Action& action)
{
    MenuComponents* context = GetContext();
    if (context == nullptr || context->assetHandler == nullptr || !action.Definition)
        return;
    m_texture = context->assetHandler->GetTexture(action.Definition->icon.str());
}

void ActionIcon::SetCooldown(int turns)
{
    // An unchanged count returns here, so repeating the same value does not deselect the icon
    // again further down.
    if (m_cooldownLabel == nullptr || turns == m_cooldownShown)
        return;
    m_cooldownShown = turns;
    if (turns < 1) {
        m_cooldownLabel->SetText("");
        m_cooldownLabel->hidden = true;
        return;
    }
    // A newly set cooldown of one turn or more also ends the selection and its latch.
    SetSelected(false);
    m_cooldownLabel->SetText(std::to_string(turns));
    m_cooldownLabel->hidden = false;
}

void ActionIcon::SetUsesLeft(int uses)
{
    if (m_usesLabel == nullptr)
        return;
    // Draw and DrawLabels treat any value from 0 up as a count to show, so 0 still appears, as
    // "x0".
    m_usesShown = uses;
    m_usesLabel->SetText("x" + std::to_string(uses));
    m_usesLabel->hidden = false;
    if (m_usesPanel != nullptr)
        m_usesPanel->hidden = false;
    // At zero uses the label takes on the icon panel's colour, so the two match. Otherwise, or
    // without a panel, it is white.
    if (Sprite* node = m_usesLabel->GetLayoutNode())
        node->SetColor(uses == 0 && m_iconPanel != nullptr ? m_iconPanel->GetColor() : Color4White());
}

void ActionIcon::SetSelected(bool selected)
{
    // Only deselecting touches the latch. Selecting leaves it as it is.
    if (!selected)
        m_latched = false;
    if (m_button != nullptr)
        m_button->SetSelected(selected);
}

void ActionIcon::SetFrozen(bool value)
{
    frozen = value;
    if (m_button != nullptr)
        m_button->frozen = value;
}

void ActionIcon::SetScale(float scale)
{
    m_effectsScale = kEffectsShare * scale;
    if (!m_layout)
        return;
    if (m_usesLabel != nullptr)
        m_usesLabel->SetRect(Offset(m_usesRect, m_layoutRect, scale));
    if (m_cooldownLabel != nullptr)
        m_cooldownLabel->SetRect(Offset(m_cooldownRect, m_layoutRect, scale));
    // The button keeps to the art as the labels do, so that the touch area stays on it at every scale.
    if (m_button != nullptr)
        m_button->SetRect(Offset(m_buttonRect, m_layoutRect, scale));
    // The node is marked dirty only when the scale really changes. Comparing x is enough, as both
    // axes are set to the same number here.
    if (Sprite* node = GetLayoutNode(); node != nullptr && node->GetRootScale().x != scale) {
        node->SetRootScale(fpVector2(scale, scale));
        node->dirty = true;
    }
    // Only the size is scaled and the corner stays put, so a layout 100 wide at x 40 is 50 wide at
    // x 40 for scale 0.5.
    const fpRect rect(m_layoutRect.x, m_layoutRect.y, m_layoutRect.width * scale,
                      m_layoutRect.height * scale);
    m_layout->SetRect(rect);
    SetRect(rect);
}

bool ActionIcon::PlayEffect(const char* name, bool force)
{
    return m_effects.Add(name, force);
}

fpVector2 ActionIcon::GetIconCentre() const
{
    const Sprite* node = GetLayoutNode();
    // Without a panel or layout node, the middle of the icon's own rect stands in for the centre.
    if (m_iconPanel == nullptr || !m_layout || node == nullptr) {
        const fpRect& rect = GetScreenRect();
        return fpVector2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    }
    // The panel's rect supplies its corner, and half its size is scaled by the root scale. With x
    // 20, width 64 and scale 0.5 the centre is at 20 + 16 = 36 before snapping.
    const fpRect& panel = m_iconPanel->GetScreenRect();
    const fpVector2& scale = node->GetRootScale();
    return SnapToPixel(
        fpVector2(panel.x + panel.width * 0.5f * scale.x, panel.y + panel.height * 0.5f * scale.y));
}

bool ActionIcon::HandleInput(UserInput& input)
{
    const PointerState& pointer = input.pointer;
    // A release counts only if the button was held down, whereas a tap counts by itself. Both must
    // also land within the button's rect to reset the aim timer, which happens before the base
    // class handles the same input.
    const bool touched = (pointer.released && m_button != nullptr && m_button->IsPressed()) || pointer.tap;
    if (touched && m_button != nullptr && Inside(m_button->GetScreenRect(), pointer.position))
        if (GameUIComponents* game = GameUIComponents::From(GetContext()))
            game->world.AimTimer = 0.0f;
    return MenuItem::HandleInput(input);
}

void ActionIcon::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    // Position and scale are passed on every update, after the base class has run, so the effects
    // follow an icon that moves or is resized.
    m_effects.SetPosition(GetIconCentre());
    m_effects.SetScale(m_effectsScale);
    m_effects.Update(info.dt);
}

void ActionIcon::Draw(DrawContext& context)
{
    // The counters are hidden for the base draw and left to DrawLabels, so the owner can paint the
    // picture in between. DrawLabels leaves them visible, which is why they are hidden again on
    // each Draw.
    if (m_cooldownLabel != nullptr && m_cooldownShown > 0)
        m_cooldownLabel->hidden = true;
    if (m_usesShown >= 0) {
        if (m_usesPanel != nullptr)
            m_usesPanel->hidden = true;
        if (m_usesLabel != nullptr)
            m_usesLabel->hidden = true;
    }
    MenuItem::Draw(context);
}

void ActionIcon::DrawIcon(DrawContext& context)
{
    const Sprite* node = GetLayoutNode();
    if (m_texture.IsEmpty() || m_iconPanel == nullptr || context.quadBatch == nullptr || node == nullptr)
        return;
    const fpVector2 size = m_texture.GetNaturalSize();
    // The picture takes its tint from the panel and its scale from the layout node, so it changes
    // along with the button. Half the natural size goes with the centre point, such as 32, 32 for
    // a texture of 64 by 64.
    DrawTexturedRect(*context.quadBatch, m_texture, GetIconCentre(),
                     Color4::ToPackedPremultiplied(m_iconPanel->GetColor()),
                     fpVector2(size.x * 0.5f, size.y * 0.5f), node->GetRootScale());
}

void ActionIcon::DrawLabels(DrawContext& context)
{
    if (m_cooldownLabel != nullptr && m_cooldownShown > 0) {
        m_cooldownLabel->hidden = false;
        m_cooldownLabel->Draw(context);
    }
    // A negative count means there is none to draw. The panel is drawn before the label, so the
    // number lies on top of it.
    if (m_usesShown < 0)
        return;
    if (m_usesPanel != nullptr) {
        m_usesPanel->hidden = false;
        m_usesPanel->Draw(context);
    }
    if (m_usesLabel != nullptr) {
        m_usesLabel->hidden = false;
        m_usesLabel->Draw(context);
    }
}

void ActionIcon::DrawEffects(DrawContext& context)
{
    m_effects.Draw(context);
}

void ActionIcon::OnButtonPressed()
{
    // Greyed actions can get here too, since the constructor allows the button's callback while
    // frozen, so the owner's callback has to handle them.
    if (callback)
        callback();
}

} // namespace vek
