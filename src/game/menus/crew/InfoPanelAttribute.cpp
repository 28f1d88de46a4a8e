/*
 * Fills one attribute item by writing the text to its label and fetching the icon from the asset
 * handler, then draws the icon centred in its panel after the item's other parts.
 */
#include "game/menus/crew/InfoPanelAttribute.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/menus/crew/InfoPanel.h"

namespace vek {

InfoPanelAttribute::InfoPanelAttribute(MenuComponents* context)
    : LayoutSpriteItem(context, InfoPanel::kLayoutFile, kSpriteName),
      m_label(FindChild<Label>("label_attribute")), m_iconPanel(FindChild<MenuItem>("panel_icon"))
{
}

void InfoPanelAttribute::Set(const std::string& icon, const std::string& text)
{
    if (m_label)
        m_label->SetText(text);
    MenuComponents* context = GetContext();
    // An empty icon name or a missing asset handler leaves an empty texture, so the icon of an
    // earlier call does not stay.
    m_icon = context && context->assetHandler && !icon.empty() ? context->assetHandler->GetTexture(icon)
                                                               : Texture();
}

void InfoPanelAttribute::Draw(DrawContext& context)
{
    if (hidden)
        return;
    MenuItem::Draw(context);
    if (m_iconPanel)
        DrawCentredTexture(context, m_icon, m_iconPanel->GetScreenRect(), ColorWhite());
}

} // namespace vek
