#include "game/menus/GameWidgetTypes.h"

#include "engine/foundation/settings/LogHandler.h"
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
#include "game/menus/profiles/DifficultyBar.h"
#include "game/menus/profiles/ProfileScrollArea.h"
#include "game/session/game/GameTypeRegistrar.h"

#include <cstddef>
#include <memory>
#include <mutex>

namespace vek {
namespace {

using MenuItemFactory::Make;
using MenuItemFactory::MakeUnfocusable;

const char* TypeName(size_t index);

// The type at that place in the table, whose widget class does not exist yet.
template <size_t Index>
std::shared_ptr<MenuItem> MakeStandIn(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                                      Sprite* node)
{
    static std::once_flag said;
    std::call_once(said, [] {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        std::string("Widget type '") + TypeName(Index) +
                            "' has no widget class yet; its parts are plain widgets");
    });
    return std::make_shared<Panel>(context, parent, desc, node, MenuItem::kNeverFocusable);
}

struct WidgetType
{
    const char* name;
    MenuItemFactory::Creator creator;
};

// In the game's order; a stand-in's index is its own place.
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
    {"pageindicators", &MakeStandIn<13>},
    {"objectives", &Make<ObjectivesList>},
    {"loadoutbutton", &Make<LoadoutButton>},
    {"difficultybar", &Make<DifficultyBar>},
    {"socialmediabar", &Make<SocialMediaBar>},
};

const char* TypeName(size_t index)
{
    return kTypes[index].name;
}

} // namespace

void RegisterGameWidgetTypes(GameTypeRegistrar& registrar)
{
    for (const WidgetType& type : kTypes)
        registrar.AddWidgetType(type.name, type.creator);
}

} // namespace vek
