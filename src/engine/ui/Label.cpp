/*
 * Shows one text inside a menu item's rectangle: either a literal or a localized line whose
 * placeholders are filled from the arguments. Setters record the new value and mark the label
 * dirty; Layout later builds the glyph layout, shrunk to fit, and keeps it until the label is
 * dirty again or its rectangle changes. Update, Draw and the two measuring methods call Layout
 * themselves, so several values can be set in a row for the cost of one layout.
 */
#include "engine/ui/Label.h"

#include "engine/foundation/Color4.h"
#include "engine/foundation/LocalizationHandler.h"
#include "engine/foundation/LocalizedFormat.h"
#include "engine/foundation/LogHandler.h"
#include "engine/foundation/TextSettingsDefinition.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/FontRegistry.h"
#include "engine/graphics/TextLayout.h"
#include "engine/runtime/AssetHandler.h"
#include "engine/ui/MenuComponents.h"

#include <cmath>

namespace vek {
namespace {

bool Differs(const fpRect& a, const fpRect& b)
{
    constexpr float kEpsilon = 1e-5f;
    return std::fabs(a.x - b.x) > kEpsilon || std::fabs(a.y - b.y) > kEpsilon ||
           std::fabs(a.width - b.width) > kEpsilon || std::fabs(a.height - b.height) > kEpsilon;
}

std::string LocalizedLine(const std::string& id)
{
    std::string line;
    const LocalizationHandler* handler = LocalizationHandler::Instance();
    if (handler != nullptr && handler->TryGetLine(id, line))
        return line;
    return LocalizedFormat::kLineMissing;
}

} // namespace

Label::Label(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
             int32_t creationFlags)
    : MenuItem(context, parent, desc, node, creationFlags)
{
    if (LocalizationHandler* handler = LocalizationHandler::Instance())
        m_languageConnection = handler->GetLanguageChangedEvent().Connect(this, &Label::OnLanguageChanged);
    ReadAttributes(desc);
}

void Label::ReadAttributes(const MenuItemDesc& desc)
{
    const std::string text = desc.GetAttribute("text");
    if (!text.empty())
        SetTextId(text);
    std::string fontName = desc.GetAttribute("font");
    const std::string settingsName = desc.GetAttribute("settings");
    if (!settingsName.empty()) {
        if (const auto settings = TextSettingsDefinition::GetTable().Find(settingsName)) {
            m_baseScale = settings->GetBaseScale();
            m_minimumScale = settings->GetDynamicScaleMin();
            m_attempts = settings->GetDynamicScaleAttempts();
            // A font named by the settings row wins over the part's own "font" attribute, which
            // stays as the fallback.
            if (!settings->GetFont().view().empty())
                fontName = std::string(settings->GetFont().view());
        } else {
            LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                            "Layout part '" + GetName() + "' names unknown text settings '" + settingsName + "'");
        }
    }
    // Only the raw pointer is kept, so the font must stay owned elsewhere for as long as the label
    // uses it.
    if (!fontName.empty() && GetContext() != nullptr && GetContext()->fontRegistry != nullptr)
        m_font = GetContext()->fontRegistry->FindFont(fontName).get();
    const std::string align = desc.GetAttribute("textalign");
    if (!align.empty() && !ParseAlignment(align, m_textAlignment))
        m_textAlignment = 0;
}

void Label::BuildFormat()
{
    m_format.reset();
    if (m_textId.empty())
        return;
    const std::string line = LocalizedLine(m_textId);
    // A line without '%' needs no format object; GetDisplayText then looks the line up by its id
    // on each call.
    if (line.find('%') == std::string::npos)
        return;
    try {
        m_format = std::make_unique<boost::format>(line);
    } catch (const boost::io::format_error&) {
        // Shown as written.
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "Text '" + m_textId + "' holds '%' signs that are no placeholders");
    }
}

void Label::OnLanguageChanged()
{
    if (m_format)
        BuildFormat();
    m_dirty = true;
}

void Label::SetTextId(const std::string& id)
{
    if (m_literal) {
        // Dropping the literal changes what shows, even when the id stays.
        m_literal.reset();
        m_dirty = true;
    }
    if (id == m_textId)
        return;
    m_textId = id;
    m_dirty = true;
    BuildFormat();
}

void Label::SetText(const std::string& text)
{
    if (m_literal && *m_literal == text)
        return;
    m_literal = text;
    // Without this, a later SetTextId with the former id would return early, after the format for
    // that id was dropped below.
    m_textId.clear();
    m_dirty = true;
    m_format.reset();
}

void Label::SetArgument(size_t index, const std::string& value)
{
    if (index < m_arguments.size() && m_arguments[index] == value)
        return;
    // Skipped positions become empty strings that count as supplied: setting index 2 first gives
    // three arguments, the first two blank.
    if (m_arguments.size() <= index)
        m_arguments.resize(index + 1);
    m_arguments[index] = value;
    m_dirty = true;
}

std::string Label::GetDisplayText() const
{
    if (m_literal)
        return *m_literal;
    if (m_format) {
        // A line with "%1%" and "%2%" expects two arguments. With fewer the marker text is shown,
        // since reading m_arguments below would run past its end; surplus arguments are ignored.
        const int expected = m_format->expected_args();
        if (expected > 0 && m_arguments.size() < static_cast<size_t>(expected))
            return kMissingArgs;
        // Binding changes a format object, so a copy is filled and the parsed original stays
        // reusable.
        boost::format bound(*m_format);
        bound.clear_binds();
        for (int i = 0; i < expected; ++i)
            bound % m_arguments[static_cast<size_t>(i)];
        return bound.str();
    }
    return m_textId.empty() ? std::string() : LocalizedLine(m_textId);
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
    if (Differs(rect, m_lastLayoutRect)) {
        // A pure move keeps the glyph layout and shifts the transform instead: from x 10 to x 25
        // adds 15 to the translation. A changed size needs a new layout because the fitted scale
        // may differ.
        const bool sameSize = rect.width == m_lastLayoutRect.width && rect.height == m_lastLayoutRect.height;
        if (!m_dirty && m_layout && sameSize) {
            m_transform.m[12] += rect.x - m_lastLayoutRect.x;
            m_transform.m[13] += rect.y - m_lastLayoutRect.y;
            m_lastLayoutRect = rect;
            return;
        }
        m_lastLayoutRect = rect;
        m_dirty = true;
    }
    // Without a font the dirty flag stays set, so the work is still due once there is one.
    if (m_font == nullptr || !m_dirty)
        return;
    m_dirty = false;
    // The new layout is built at the current rectangle, so shifts gathered for the old one must
    // not carry over.
    m_transform = fpMatrix4::Identity();
    m_overflow = false;
    m_layout.reset();
    const std::string text = GetDisplayText();
    if (text.empty() || GetContext() == nullptr || GetContext()->assetHandler == nullptr)
        return;
    std::string error;
    m_layout = LayoutTextShrinkToFit(m_attempts, *GetContext()->assetHandler, *m_font, text, rect,
                                     m_textAlignment, m_lineMode, nullptr, m_baseScale, m_minimumScale, &error);
    // Any message from the fitting counts as text that did not fit; FitsText reports it.
    m_overflow = !error.empty();
    if (m_layout)
        m_layout->SetVisibleCharacters(m_visibleCharacters);
}

fpRect Label::GetTextBounds()
{
    Layout();
    if (!m_layout)
        return {};
    // The layout's bounds date from when it was built; the translation adds the moves made since.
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
    // Repeated here so that a setter called after Update still shows in this frame; with nothing
    // changed it returns early.
    Layout();
    if (m_layout && context.quadBatch != nullptr)
        FontLayout::Draw(*m_layout, *context.quadBatch, Color4::ToPackedPremultiplied(GetBoundsColor(true)),
                         m_transform);
}

} // namespace vek
