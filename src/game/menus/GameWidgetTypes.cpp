#include "game/menus/GameWidgetTypes.h"

#include "engine/ui/ComplexLabel.h"
#include "engine/ui/CompoundButton.h"
#include "engine/ui/IndicatorBar.h"
#include "engine/ui/IndicatorMenuItem.h"
#include "engine/ui/MenuItemFactory.h"
#include "game/menus/SocialMediaBar.h"

#include <memory>

namespace vek {

void RegisterGameWidgetTypes()
{
    using MenuItemFactory::Make;
    using MenuItemFactory::MakeUnfocusable;
    // In the game's table order; the types still to come take their places among these.
    MenuItemFactory::Register("indicatorbar", &Make<IndicatorBar>);
    MenuItemFactory::Register("indicator", &Make<IndicatorMenuItem>);
    MenuItemFactory::Register("complexlabel", &MakeUnfocusable<ComplexLabel>);
    MenuItemFactory::Register("compoundbutton", &Make<CompoundButton>);
    MenuItemFactory::Register("socialmediabar", &Make<SocialMediaBar>);
}

} // namespace vek
