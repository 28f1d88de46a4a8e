#include "game/menus/GameWidgetTypes.h"

#include "engine/ui/CompoundButton.h"
#include "engine/ui/MenuItemFactory.h"
#include "game/menus/SocialMediaBar.h"

#include <memory>

namespace vek {
namespace {

template <class T>
std::shared_ptr<MenuItem> Make(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                               Sprite* node)
{
    return std::make_shared<T>(context, parent, desc, node);
}

} // namespace

void RegisterGameWidgetTypes()
{
    // The game's other widget types take their places around this one as they come to exist.
    MenuItemFactory::Register("compoundbutton", &Make<CompoundButton>);
    MenuItemFactory::Register("socialmediabar", &Make<SocialMediaBar>);
}

} // namespace vek
