/*
 * Shows one crew member's portrait, experience and level from a layout tree that the row owns. The
 * constructor picks the frame by presence and portrait, and the panel then sets either a moving
 * bar through SetProgress or a full one through SetMaxLevel. The portrait is not part of the tree:
 * Draw paints it between the tree and the crossing-out overlay, and so applies the fade on its
 * own.
 */
#include "game/menus/mission/ExperienceRow.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/hud/SpriteAlpha.h"
#include "game/menus/LayoutSprite.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/session/campaign/PersonaState.h"

#include <algorithm>

namespace vek {
namespace {

// An empty texture stands for no portrait, whichever part is missing; the constructor then hides
// both frames and the overlay.
Texture FindPortrait(MenuComponents* context, const PersonaState& persona)
{
    if (!context || !context->assetHandler || !persona.Definition || persona.Definition->icon.empty())
        return {};
    return context->assetHandler->FindTexture(persona.Definition->icon.str());
}

} // namespace

// Creates the tree first and delegates, because the base class needs the bare pointer while the
// tree still has to be handed over for keeping.
ExperienceRow::ExperienceRow(MenuComponents* context, MenuItem* parent, const PersonaState& persona,
                             bool present)
    : ExperienceRow(context, parent, CreateLayoutSprite(context, kLayoutFile, kSpriteName), persona, present)
{
}

ExperienceRow::ExperienceRow(MenuComponents* context, MenuItem* parent, SpritePtr tree,
                             const PersonaState& persona, bool present)
    : MenuItem(context, parent, MenuItemDesc::Empty(), tree.get(), 0),
      m_portrait(FindPortrait(context, persona)), m_present(present),
      m_frame(FindChild<MenuItem>("panel_frame_crew")),
      m_deadOverlay(FindChild<MenuItem>("panel_overlay_dead")), m_experience(FindChild<Label>("label_exp")),
      m_level(FindChild<Label>("label_level")), m_bar(FindChild<Bar>("bar_exp"))
{
    // Moved only now: the base and the child lookups above work on the tree while the parameter
    // still holds it.
    OwnLayoutTree(std::move(tree));
    SetNeverFocusable();
    // Present shows the normal frame, absent the dead frame with its overlay, and without a
    // portrait none of the three is shown.
    const bool portrait = !m_portrait.IsEmpty();
    if (m_frame)
        m_frame->hidden = !present || !portrait;
    if (MenuItem* deadFrame = FindChild<MenuItem>("panel_frame_crew_dead"))
        deadFrame->hidden = present || !portrait;
    if (m_deadOverlay)
        m_deadOverlay->hidden = present || !portrait;
    if (m_bar)
        m_bar->horizontal = true;
    // The level-up plays only when asked for.
    if (HasAnimation("idle"))
        PlayAnimation("idle", true);
}

void ExperienceRow::SetLevelText(int32_t level)
{
    if (m_level)
        m_level->SetArgument(0, std::to_string(level));
}

void ExperienceRow::SetProgress(int32_t min, int32_t max, int32_t level, float value)
{
    // The fraction is cut off and the number held at max: a value of 175.5 between 100 and 250
    // reads "175 / 250".
    if (m_experience)
        m_experience->SetText(std::to_string(std::min(max, static_cast<int32_t>(value))) + " / " +
                              std::to_string(max));
    SetLevelText(level);
    if (m_bar) {
        // Undoes the freeze from SetMaxLevel, so a row can go from full back to moving.
        m_bar->frozen = false;
        // The fill counts from the level's own minimum: 175 between 100 and 250 is half a bar. A
        // range that does not rise gives a full bar and avoids dividing by zero.
        m_bar->SetValue(max > min ? (value - static_cast<float>(min)) / static_cast<float>(max - min) : 1.0f);
    }
}

void ExperienceRow::SetMaxLevel(int32_t level)
{
    if (m_experience)
        m_experience->SetText(LocalizationHandler::LineOrKey("menu_experience_remaining_exp_max"));
    SetLevelText(level);
    if (m_bar) {
        m_bar->frozen = true;
        m_bar->SetValue(1.0f);
    }
}

void ExperienceRow::SetFade(float opacity)
{
    // Kept as well as applied, since the sprite alpha does not reach the portrait that Draw paints
    // by hand.
    m_opacity = std::clamp(opacity, 0.0f, 1.0f);
    SetSpriteAlpha(*this, m_opacity);
}

fpVector2 ExperienceRow::GetBarFillEnd() const
{
    if (!m_bar)
        return GetBarCentre();
    const fpRect& rect = m_bar->GetScreenRect();
    // A bar starting at 100 and 200 wide with a value of 0.5 ends its fill at 200, at half the
    // bar's height.
    return {rect.x + rect.width * m_bar->GetValue(), rect.y + rect.height / 2.0f};
}

fpVector2 ExperienceRow::GetBarCentre() const
{
    // Without a bar the whole row stands in, so effects still get a place on screen.
    const fpRect& rect = m_bar ? m_bar->GetScreenRect() : GetScreenRect();
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

void ExperienceRow::Draw(DrawContext& context)
{
    if (hidden)
        return;
    const bool overlay = m_deadOverlay && !m_deadOverlay->hidden;
    // Held back from the base draw, which would put it under the portrait. The flag is restored
    // below, before the overlay is drawn last.
    if (overlay)
        m_deadOverlay->hidden = true;
    MenuItem::Draw(context);
    // The normal frame's rectangle places the portrait even when that frame is hidden for an
    // absent crew member.
    if (m_frame) {
        // An absent crew member's portrait has half the row's opacity: at a fade of 0.8 it is
        // drawn at 0.4.
        const Color4 tint =
            m_present ? Color4(1.0f, 1.0f, 1.0f, m_opacity) : Color4(1.0f, 1.0f, 1.0f, 0.5f * m_opacity);
        DrawCentredTexture(context, m_portrait, m_frame->GetScreenRect(),
                           Color4::ToPackedPremultiplied(tint));
    }
    if (overlay) {
        m_deadOverlay->hidden = false;
        m_deadOverlay->Draw(context);
    }
}

} // namespace vek
