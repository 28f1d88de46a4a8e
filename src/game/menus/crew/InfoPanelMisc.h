#pragma once

#include "game/menus/crew/InfoPanel.h"

namespace vek {

// The info panel of everything else ("info_misc"): hats, treasure, loot and the empty-slot placeholders,
// with the common parts only.
class InfoPanelMisc : public InfoPanel
{
public:
    static constexpr const char* kSpriteName = "info_misc";

    explicit InfoPanelMisc(MenuComponents* context) : InfoPanel(context, kSpriteName) {}
};

} // namespace vek
