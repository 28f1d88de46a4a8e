/*
 * Collects a text part's font, scales and alignment from its attributes. The settings row is read
 * before the font is looked up, because it may replace the font name. Values that are absent keep
 * the defaults of the struct.
 */
#include "engine/ui/widgets/TextAttributes.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/definitions/TextSettingsDefinition.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuItem.h"

namespace vek {

TextAttributes TextAttributes::Read(const MenuItem& item, const MenuItemDesc& desc)
{
    TextAttributes attributes;
    std::string fontName = desc.GetAttribute("font");
    const std::string settingsName = desc.GetAttribute("settings");
    if (!settingsName.empty()) {
        if (const auto settings = TextSettingsDefinition::GetTable().Find(settingsName)) {
            attributes.baseScale = settings->GetBaseScale();
            attributes.minimumScale = settings->GetDynamicScaleMin();
            attributes.attempts = settings->GetDynamicScaleAttempts();
            // A row without a font leaves the part's own "font" attribute in force.
            if (!settings->GetFont().view().empty())
                fontName = std::string(settings->GetFont().view());
        } else {
            LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                            "Layout part '" + item.GetName() + "' names unknown text settings '" + settingsName +
                                "'");
        }
    }
    const MenuComponents* context = item.GetContext();
    // Only a raw pointer is kept, so the font must be held elsewhere for as long as the widget
    // uses it.
    if (!fontName.empty() && context != nullptr && context->fontRegistry != nullptr)
        attributes.font = context->fontRegistry->FindFont(fontName).get();
    const std::string align = desc.GetAttribute("textalign");
    // Reset on failure, whatever the parse left behind.
    if (!align.empty() && !ParseAlignment(align, attributes.alignment))
        attributes.alignment = 0;
    return attributes;
}

} // namespace vek
