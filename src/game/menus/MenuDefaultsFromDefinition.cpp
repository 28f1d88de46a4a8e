/*
 * Carries menu options from the game's definition into the record the widget toolkit reads, so the
 * toolkit needs no knowledge of MenuDefinition.
 */
#include "game/menus/MenuDefaultsFromDefinition.h"

#include "engine/ui/menus/MenuDefaults.h"
#include "game/definitions/presentation/MenuDefinition.h"

namespace vek {

// Assigns field by field, so an option newly needed by the toolkit must be added here as well. A
// later change to the definition reaches the record only through another call.
void CopyMenuDefaults(const MenuDefinition& options, MenuDefaults& defaults)
{
    defaults.buttonPadding = options.ButtonPadding;
    defaults.smallScreenDynamicButtonMargin = options.SmallScreenMenuDynamicButtonMargin;
    defaults.smallScreenDynamicButtonHitPadding = options.SmallScreenMenuDynamicButtonHitPadding;
    defaults.indicatorBarsForceBorders = options.IndicatorBarsForceBorders;
    defaults.showSmallIndicatorButtons = options.ShowSmallIndicatorButtons;
    defaults.indicatorBarDynamicButtonsPadding = options.IndicatorBarDynamicButtonsPadding;
    defaults.indicatorBarButtonSize = options.IndicatorBarButtonSize;
    defaults.indicatorBarButtonSizeSmallScreen = options.IndicatorBarButtonSizeSmallScreen;
}

void ApplyLoadedMenuDefaults()
{
    // Without a default row the record keeps the values it has.
    if (const MenuDefinition* options = MenuDefinition::GetDefault())
        CopyMenuDefaults(*options, MenuDefaults::Get());
}

} // namespace vek
