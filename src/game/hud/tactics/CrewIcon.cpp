/*
 * Runs one crew member's icon: setters record the wanted state, Update moves the shown state
 * towards it, and drawing happens in separate passes. Draw paints the layout tree but holds back
 * the modifier panel and the dead overlay. DrawIcon then adds the portrait and puts those two over
 * it, so it has to follow Draw within a frame. The health target, not the bar's current value,
 * decides whether the member is shown as dead.
 */
#include "game/hud/tactics/CrewIcon.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/Button.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/MenuOptions.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr const char* kSelectEffect = "button_crew_select";

// Gives an empty texture when there is no context, asset handler or name, which callers test with
// IsEmpty.
Texture FindCached(MenuComponents* context, const_string_ref name)
{
    if (context == nullptr || context->assetHandler == nullptr || name.empty())
        return Texture();
    return context->assetHandler->FindTexture(name.str());
}

void SetNodeColor(MenuItem* item, const Color4& color)
{
    Sprite* node = item != nullptr ? item->GetLayoutNode() : nullptr;
    // The exact comparison keeps an unchanged colour from marking the node dirty again.
    if (node != nullptr && !node->color.EqualsWithin(color, 0.0f)) {
        node->SetColor(color);
        node->dirty = true;
    }
}

} // namespace

CrewIcon::CrewIcon(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* layoutNode,
                   ParticleManager* particles)
    : MenuItem(context, parent, desc, layoutNode, 0), m_effects(particles)
{
    // The bar makes the tree for the icon alone.
    if (layoutNode != nullptr)
        OwnLayoutTree(SpritePtr(layoutNode));
    m_layout = FindChildByName("crew_icon");
    // Without this child the widget pointers stay null, which is why the other methods test them
    // before use.
    if (!m_layout)
        return;
    // This rect and the button's are kept as laid out, because SetScale multiplies from them.
    m_layoutRect = m_layout->GetScreenRect();
    m_healthBar = m_layout->FindChild<Bar>("bar_health_bar");
    if (m_healthBar != nullptr)
        m_healthBar->horizontal = false;
    m_button = m_layout->FindChild<Button>("button_crewui");
    if (m_button != nullptr) {
        m_button->callback = [this] { OnButtonPressed(); };
        m_button->loopStates = true;
        m_buttonRect = m_button->GetRect();
    }
    m_modifiersPanel = m_layout->FindChildByName("panel_modifiers").get();
    m_frame = m_layout->FindChildByName("panel_frame").get();
    m_deadFrame = m_layout->FindChildByName("panel_frame_dead").get();
    m_deadOverlay = m_layout->FindChildByName("panel_overlay_dead").get();
}

CrewIcon::~CrewIcon() = default;

void CrewIcon::SetPortrait(const PersonaDefinition& definition)
{
    m_portrait = FindCached(GetContext(), definition.icon);
}

void CrewIcon::SetHealth(int32_t current, int32_t maximum, bool immediate)
{
    if (m_healthBar == nullptr)
        return;
    // A definition without a maximum shows a living member as whole rather than dividing by it.
    if (maximum <= 0)
        m_healthTarget = current > 0 ? 1.0f : 0.0f;
    else
        m_healthTarget = static_cast<float>(current) / static_cast<float>(maximum);
    if (immediate)
        m_healthBar->SetValue(m_healthTarget);
    // Follows the target at once, so the dead frame can appear while the bar is still gliding
    // down.
    const bool down = m_healthTarget <= 0.0f;
    if (m_frame != nullptr)
        m_frame->hidden = down;
    if (m_deadFrame != nullptr)
        m_deadFrame->hidden = !down;
    if (m_deadOverlay != nullptr)
        m_deadOverlay->hidden = !down;
}

void CrewIcon::SetModifiers(const std::unordered_map<std::string, std::vector<ActorModifier>>& modifiers)
{
    m_modifiers.clear();
    for (const auto& [name, list] : modifiers)
        for (const ActorModifier& modifier : list) {
            if (!modifier.Definition || modifier.Definition->icon.empty())
                continue;
            if (Texture texture = FindCached(GetContext(), modifier.Definition->icon); !texture.IsEmpty())
                m_modifiers.push_back(texture);
        }
    // The position in the rotation survives a refresh unless it falls off the end: index 2 is kept
    // with three icons but returns to 0 when two remain.
    if (m_modifierIndex >= static_cast<int>(m_modifiers.size())) {
        m_modifierTimer = 0.0f;
        m_modifierIndex = 0;
    }
}

void CrewIcon::ClearModifiers()
{
    SetModifiers({});
}

void CrewIcon::SetDimming(float amount)
{
    // The result is cut to a whole byte: an amount of 0.5 gives 127, and amounts outside 0 to 1
    // are clamped first.
    m_brightness = static_cast<uint8_t>((1.0f - std::clamp(amount, 0.0f, 1.0f)) * 255.0f);
}

void CrewIcon::SetSelected(bool selected)
{
    // The effect starts on the change to selected, so repeating the call for a selected member
    // does not add another.
    if (!m_selected && selected)
        m_effects.Add(kSelectEffect, true);
    m_selected = selected;
    if (m_button != nullptr)
        m_button->SetSelected(selected);
}

void CrewIcon::SetScale(float scale)
{
    m_effectsScale = scale;
    if (!m_layout)
        return;
    // Scaled from the stored layout rect rather than the current one, so repeated calls do not
    // compound. The position stays and the size alone changes.
    const fpRect rect(m_layoutRect.x, m_layoutRect.y, m_layoutRect.width * scale,
                      m_layoutRect.height * scale);
    m_layout->SetRect(rect);
    if (Sprite* node = m_layout->GetLayoutNode(); node != nullptr && node->GetRootScale().x != scale) {
        node->SetRootScale(fpVector2(scale, scale));
        node->dirty = true;
    }
    // The button's offset is scaled along with its size, so it keeps its place within the scaled
    // layout.
    if (m_button != nullptr)
        m_button->SetRect(fpRect(m_buttonRect.x * scale, m_buttonRect.y * scale, m_buttonRect.width * scale,
                                 m_buttonRect.height * scale));
    SetRect(rect);
}

void CrewIcon::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    if (m_healthBar != nullptr) {
        const float value = m_healthBar->GetValue();
        const float step = kHealthGlidePerSecond * info.dt;
        // min and max stop the bar exactly on the target. At 0.5 per second, a fall from 0.8 to
        // 0.3 takes one second.
        m_healthBar->SetValue(value < m_healthTarget ? std::min(m_healthTarget, value + step)
                                                     : std::max(m_healthTarget, value - step));
    }
    // The tint is taken over here, so the frame and bar nodes change in the same update as the
    // portrait, which DrawIcon colours from m_tint.
    if (m_tint != m_brightness) {
        m_tint = m_brightness;
        const float level = m_tint / 255.0f;
        const Color4 color(level, level, level, level);
        SetNodeColor(m_frame, color);
        SetNodeColor(m_healthBar, color);
    }
    // Nothing rotates with fewer than two icons, and the zeroed timer gives the first icon its
    // full time once a second one arrives.
    if (m_modifiers.size() < 2) {
        m_modifierTimer = 0.0f;
    } else {
        m_modifierTimer += info.dt;
        if (m_modifierTimer >= kModifierSeconds) {
            // Subtracting keeps the excess: a timer at 1.6 goes on from 0.1, so the pace does not
            // drift with the frame length.
            m_modifierTimer -= kModifierSeconds;
            m_modifierIndex = (m_modifierIndex + 1) % static_cast<int>(m_modifiers.size());
        }
    }
    const fpRect& rect = GetScreenRect();
    m_effects.SetScale(m_effectsScale);
    m_effects.SetPosition(fpVector2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f));
    m_effects.Update(info.dt);
}

void CrewIcon::Draw(DrawContext& context)
{
    // Hidden for the tree's own drawing, since both belong above the portrait, which is not
    // painted yet.
    if (m_modifiersPanel != nullptr)
        m_modifiersPanel->hidden = true;
    if (m_deadOverlay != nullptr && m_healthTarget <= 0.0f)
        m_deadOverlay->hidden = true;
    MenuItem::Draw(context);
}

void CrewIcon::DrawIcon(DrawContext& context)
{
    if (context.quadBatch == nullptr)
        return;
    // Combines the dimming with the widget's own alpha: a tint of 127 at alpha 0.5 gives about
    // 0.25. The same level in all four channels fades the icon as well as darkening it.
    const float level = m_tint / 255.0f * GetColor().a;
    const uint32_t color = Color4::ToPackedPremultiplied(Color4(level, level, level, level));
    const Sprite* frameNode = m_frame != nullptr ? m_frame->GetLayoutNode() : nullptr;
    if (!m_portrait.IsEmpty() && frameNode != nullptr) {
        const fpRect& frame = m_frame->GetScreenRect();
        const fpVector2 scale = m_layout->GetLayoutNode()->GetRootScale();
        const float texture = MenuOptions().UITextureScale.x;
        const fpVector2 size = m_portrait.GetNaturalSize();
        // The portrait is centred on the frame, whose size is multiplied by the root scale here,
        // and the centre is snapped to a whole pixel.
        DrawTexturedRect(*context.quadBatch, m_portrait,
                         SnapToPixel(fpVector2(frame.x + frame.width * 0.5f * scale.x,
                                               frame.y + frame.height * 0.5f * scale.y)),
                         color, fpVector2(size.x * 0.5f, size.y * 0.5f),
                         fpVector2(texture * scale.x, texture * scale.y));
    }
    // The index test also covers an empty list, where 0 is not below 0 and the panel stays hidden.
    if (m_modifiersPanel != nullptr && m_modifierIndex < static_cast<int>(m_modifiers.size())) {
        m_modifiersPanel->hidden = false;
        m_modifiersPanel->Draw(context);
        const Texture& icon = m_modifiers[static_cast<size_t>(m_modifierIndex)];
        const fpRect& panel = m_modifiersPanel->GetScreenRect();
        const fpVector2 size = icon.GetNaturalSize();
        // Fits the icon to the panel's height and keeps its proportions: a 40 high icon in a 20
        // high panel is drawn at 0.5. An icon without height falls back to 1 instead of dividing
        // by zero.
        const float scale = size.y > 0.0f ? panel.height / size.y : 1.0f;
        DrawTexturedRect(*context.quadBatch, icon, fpVector2(panel.x, panel.y), color, fpVector2(),
                         fpVector2(scale, scale));
    }
    if (m_deadOverlay != nullptr && m_healthTarget <= 0.0f) {
        m_deadOverlay->hidden = false;
        m_deadOverlay->Draw(context);
    }
}

void CrewIcon::DrawEffects(DrawContext& context)
{
    if (!hidden)
        m_effects.Draw(context);
}

void CrewIcon::OnButtonPressed()
{
    // Sets the button back to the icon's recorded selection, so a press alone does not change it;
    // the callback's owner does that through SetSelected.
    if (m_button != nullptr)
        m_button->SetSelected(m_selected);
    if (callback)
        callback();
}

} // namespace vek
