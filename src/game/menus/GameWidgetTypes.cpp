/*
 * Ties the type names of widgets to the functions that create them. The table is constant data and
 * does nothing by itself; RegisterGameWidgetTypes hands its rows to the registrar, which must
 * happen before a widget of one of these types is to be made, or a plain widget takes its place.
 */
#include "game/menus/GameWidgetTypes.h"

#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorMenuItem.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "engine/ui/widgets/ComplexLabel.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/BracketIndicator.h"
#include "game/hud/minimap/MiniMapRenderer.h"
#include "game/hud/tactics/CrewUI.h"
#include "game/menus/crew/AbilityMenuScrollArea.h"
#include "game/menus/crew/StatusBar.h"
#include "game/menus/frontend/SocialMediaBar.h"
#include "game/menus/inventory/InventoryScrollArea.h"
#include "game/menus/inventory/LoadoutButton.h"
#include "game/menus/items/LootScrollArea.h"
#include "game/menus/mission/ObjectivesList.h"
#include "game/menus/mission/PageIndicators.h"
#include "game/menus/profiles/DifficultyBar.h"
#include "game/menus/profiles/ProfileScrollArea.h"
#include "game/session/game/GameTypeRegistrar.h"

#include <memory>

namespace vek {
namespace {

using MenuItemFactory::Make;
using MenuItemFactory::MakeUnfocusable;

// One row of the table. Both members have to be usable in constant expressions, since kTypes is
// constexpr.
struct WidgetType
{
    // Points to a string literal, so it stays valid for the whole run.
    const char* name;
    // An instance of a factory template for the row's widget class. Only "complexlabel" uses
    // MakeUnfocusable; the other rows use Make.
    MenuItemFactory::Creator creator;
};

// In the game's order.
constexpr WidgetType kTypes[] = {
    {"statusbar", &Make<StatusBar>},
    {"indicatorbar", &Make<IndicatorBar>},
    {"actionsui", &Make<ActionsUI>},
    {"crewui", &Make<CrewUI>},
    {"bracketindicator", &Make<BracketIndicator>},
    {"mapui", &Make<MiniMapRenderer>},
    {"indicator", &Make<IndicatorMenuItem>},
    {"complexlabel", &MakeUnfocusable<ComplexLabel>},
    {"compoundbutton", &Make<CompoundButton>},
    {"lootscrollarea", &Make<LootScrollArea>},
    {"inventoryscrollarea", &Make<InventoryScrollArea>},
    {"profilescrollarea", &Make<ProfileScrollArea>},
    {"abilitymenuscrollarea", &Make<AbilityMenuScrollArea>},
    {"pageindicators", &Make<PageIndicators>},
    {"objectives", &Make<ObjectivesList>},
    {"loadoutbutton", &Make<LoadoutButton>},
    {"difficultybar", &Make<DifficultyBar>},
    {"socialmediabar", &Make<SocialMediaBar>},
};

} // namespace

// Goes through the table from top to bottom, so the order of the rows is the order of
// registration. A further widget type needs only its header and a row.
void RegisterGameWidgetTypes(GameTypeRegistrar& registrar)
{
    for (const WidgetType& type : kTypes)
        registrar.AddWidgetType(type.name, type.creator);
}

} // namespace vek
