#pragma once

#include "game/menus/crew/InfoPanel.h"
#include "game/menus/crew/InfoPropertyLabels.h"

#include <string>

namespace vek {

// The info panel of a utility ("info_utility"): the common parts and its property text.
class InfoPanelUtility : public InfoPanel
{
public:
    static constexpr const char* kSpriteName = "info_utility";

    explicit InfoPanelUtility(MenuComponents* context) : InfoPanel(context, kSpriteName), m_properties(*this)
    {
    }

    void SetProperties(const std::string& text) { m_properties.Set(text); }

private:
    InfoPropertyLabels m_properties;
};

} // namespace vek
