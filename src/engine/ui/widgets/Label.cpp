/*
 * Keeps one text laid out in the widget rectangle. The setters and the language event mark the
 * label dirty when what it shows may have changed, and Layout, which Update, Draw and both queries
 * call, rebuilds while that mark is set. m_layout keeps the positions of the rectangle it was
 * built for; moves since then are held in m_transform, so the two have to be used together.
 */
#include "engine/ui/widgets/Label.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/widgets/LaidOutText.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/TextAttributes.h"

namespace vek {

Label::Label(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
             int32_t creationFlags)
    : MenuItem(context, parent, desc, node, creationFlags)
{
    if (LocalizationHandler* handler = LocalizationHandler::Instance())
        m_languageConnection = handler->GetLanguageChangedEvent().Connect(this, &Label::OnLanguageChanged);
    // Needs the finished base class, since TextAttributes::Read asks the item for its name and
    // context.
    ReadAttributes(desc);
}

void Label::ReadAttributes(const MenuItemDesc& desc)
{
    const std::string text = desc.GetAttribute("text");
    if (!text.empty())
        SetTextId(text);
    const TextAttributes attributes = TextAttributes::Read(*this, desc);
    m_font = attributes.font;
    m_baseScale = attributes.baseScale;
    m_minimumScale = attributes.minimumScale;
    m_attempts = attributes.attempts;
    m_textAlignment = attributes.alignment;
}

void Label::OnLanguageChanged()
{
    m_text.RebuildFormat();
    // Set even when no format was rebuilt, since GetDisplayText looks such a line up afresh.
    m_dirty = true;
}

void Label::SetTextId(const std::string& id)
{
    if (m_text.SetTextId(id))
        m_dirty = true;
}

void Label::SetText(const std::string& text)
{
    if (m_text.SetText(text))
        m_dirty = true;
}

void Label::SetArgument(size_t index, const std::string& value)
{
    if (m_text.SetArgument(index, value))
        m_dirty = true;
}

void Label::SetFont(Font* font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_dirty = true;
}

void Label::SetAlignment(int alignment)
{
    if (alignment == m_textAlignment)
        return;
    m_textAlignment = alignment;
    m_dirty = true;
}

void Label::Layout()
{
    const fpRect& rect = GetScreenRect();
    if (RectsDiffer(rect, m_lastLayoutRect)) {
        const bool sameSize = rect.width == m_lastLayoutRect.width && rect.height == m_lastLayoutRect.height;
        // With the size unchanged, line breaks and scale still hold, so the finished layout is
        // only shifted: x going from 10 to 25 adds 15 to m[12]. A new size or a pending change
        // goes on to the rebuild.
        if (!m_dirty && m_layout && sameSize) {
            m_transform.m[12] += rect.x - m_lastLayoutRect.x;
            m_transform.m[13] += rect.y - m_lastLayoutRect.y;
            m_lastLayoutRect = rect;
            return;
        }
        m_lastLayoutRect = rect;
        m_dirty = true;
    }
    if (m_font == nullptr || !m_dirty)
        return;
    m_dirty = false;
    // The new layout is built at the current rectangle, so shifts gathered for the old one would
    // count twice.
    m_transform = fpMatrix4::Identity();
    m_overflow = false;
    m_layout.reset();
    const std::string text = GetDisplayText();
    if (text.empty() || GetContext() == nullptr || GetContext()->assetHandler == nullptr)
        return;
    std::string error;
    m_layout = LayoutTextShrinkToFit(m_attempts, *GetContext()->assetHandler, *m_font, text, rect,
                                     m_textAlignment, m_lineMode, nullptr, m_baseScale, m_minimumScale, &error);
    // Error text marks the overflow that FitsText reports; whether a layout came back is tested
    // separately.
    m_overflow = !error.empty();
    if (m_layout)
        m_layout->SetVisibleCharacters(m_visibleCharacters);
}

fpRect Label::GetTextBounds()
{
    Layout();
    if (!m_layout)
        return {};
    fpRect bounds = m_layout->GetBounds();
    bounds.x += m_transform.m[12];
    bounds.y += m_transform.m[13];
    return bounds;
}

bool Label::FitsText()
{
    Layout();
    return !m_overflow;
}

void Label::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    Layout();
}

void Label::Draw(DrawContext& context)
{
    if (hidden || clipped)
        return;
    MenuItem::Draw(context);
    // Catches a move or a new text that came after Update.
    Layout();
    DrawLaidOutText(*this, m_layout.get(), m_transform, context);
}

} // namespace vek
