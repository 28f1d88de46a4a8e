/*
 * Builds a row that shows one fixed string: the constructor takes the layout's text label, keeps
 * the row out of focus and fills the label once.
 */
#include "game/menus/options/OptionsLabel.h"

#include "engine/graphics/text/FontRegistry.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Label.h"

namespace vek {

OptionsLabel::OptionsLabel(MenuComponents* context, const std::string& labelTextId,
                           const std::string& descriptionTextId, const std::string& text,
                           const std::string& fontName)
    : OptionsMenuItem(context, kSpriteName, labelTextId, descriptionTextId),
      m_text(TakeInner<Label>("label_text"))
{
    SetNeverFocusable();
    if (m_text == nullptr)
        return;
    // Without a font name or a registry the label keeps the layout's font.
    if (!fontName.empty() && context != nullptr && context->fontRegistry != nullptr)
        m_text->SetFont(context->fontRegistry->GetFont(fontName).get());
    m_text->SetText(text);
}

} // namespace vek
