/*
 * Shows one perk as a list button with icon, level text, focus frame and particle effects.
 * SetAbility fills in the content and may be called again to swap the perk; Update moves the
 * effects to the button's current place and Draw lays icon and effects over the button.
 */
#include "game/menus/crew/AbilityButton.h"

#include "engine/foundation/color/Color4.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/menus/crew/CentredTexture.h"

namespace vek {

// The base and the child lookups work on the raw node while the parameter still owns the tree;
// ownership moves only in the body, after tree.get() has been read.
AbilityButton::AbilityButton(MenuComponents* context, MenuItem* parent, SpritePtr tree,
                             ParticleManager* particles)
    : CompoundButton(context, parent, MenuItemDesc::Empty(), tree.get()), m_effects(particles),
      m_iconPanel(FindChild<MenuItem>("panel_icon")),
      m_focusPanel(FindChild<MenuItem>("panel_ability_focus")), m_levelLabel(FindChild<Label>("label_level"))
{
    OwnLayoutTree(std::move(tree));
    frozenInputAllowed = true;
    if (m_focusPanel != nullptr)
        m_focusPanel->hidden = true;
}

void AbilityButton::SetAbility(const_string_ref perk, const_string_ref category, int32_t level)
{
    m_perk = perk;
    m_category = category;
    m_level = level;
    // The text id is built from the perk's name and goes to the inner label if there is one,
    // otherwise to the button itself.
    const std::string caption = "perk_" + perk.str();
    if (Label* inner = GetInnerLabel())
        inner->SetTextId(caption);
    else
        SetTextId(caption);
    // Cleared first, so a perk without a definition or icon does not keep the picture of the one
    // before.
    m_icon = Texture();
    const std::shared_ptr<PerkDefinition> definition = PerkDefinition::GetTable().Find(perk);
    MenuComponents* context = GetContext();
    if (definition && !definition->icon.empty() && context != nullptr && context->assetHandler != nullptr)
        m_icon = context->assetHandler->FindTexture(definition->icon.str());
    if (m_levelLabel == nullptr)
        return;
    // Levels count from 0 but are shown from 1, so level 2 reads 3. A negative level means there
    // is none to show, and the text is emptied in case the button showed one before.
    if (level < 0) {
        m_levelLabel->SetTextId("");
        return;
    }
    m_levelLabel->SetTextId("ability_category_upgrades_level");
    m_levelLabel->SetArgument(0, std::to_string(level + 1));
}

void AbilityButton::SetFocusVisible(bool visible)
{
    if (m_focusPanel == nullptr)
        return;
    m_focusPanel->hidden = !visible;
    // Played on hiding as well, so the frame's animation is restarted by either call.
    m_focusPanel->PlayWholeAnimation(false);
}

bool AbilityButton::IsFocusVisible() const
{
    return m_focusPanel != nullptr && !m_focusPanel->hidden;
}

void AbilityButton::PlayEffect(const std::string& name, bool force)
{
    m_effects.Add(name, force);
}

void AbilityButton::Update(const UpdateInfo& info)
{
    CompoundButton::Update(info);
    // Worked out anew in each update because scrolling moves the button. Without an icon panel the
    // effects sit at the middle of the whole button.
    const fpRect& centreOf = m_iconPanel != nullptr ? m_iconPanel->GetScreenRect() : GetScreenRect();
    m_effects.SetPosition({centreOf.x + centreOf.width / 2.0f, centreOf.y + centreOf.height / 2.0f});
    m_effects.Update(info.dt);
}

void AbilityButton::Draw(DrawContext& context)
{
    // The icon and effects are drawn by this method itself, so they need this test to vanish along
    // with a hidden or clipped button.
    if (hidden || clipped)
        return;
    Button::Draw(context);
    if (m_iconPanel != nullptr)
        DrawCentredTexture(context, m_icon, m_iconPanel->GetScreenRect(),
                           Color4::ToPackedPremultiplied(m_iconPanel->GetColor()));
    m_effects.Draw(context);
}

} // namespace vek
