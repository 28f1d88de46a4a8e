#pragma once

#include "game/menus/options/OptionsMenuItem.h"

#include <string>

namespace vek {

// A row of literal text in its "label_text", such as the build's version line. Focus never stops on it.
class OptionsLabel : public OptionsMenuItem
{
public:
    static constexpr const char* kSpriteName = "options_label";

    // fontName: a font of the registry, or empty for the layout's own; a name the registry lacks throws
    // CheckReleaseError.
    OptionsLabel(MenuComponents* context, const std::string& labelTextId,
                 const std::string& descriptionTextId, const std::string& text, const std::string& fontName);

    void Refresh() override {}

    // Null when the layout has no "label_text".
    Label* GetText() const { return m_text; }

private:
    Label* m_text = nullptr;
};

} // namespace vek
