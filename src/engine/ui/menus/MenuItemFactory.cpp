/*
 * Keeps the table from type name to creator function and uses it to turn a layout node's parts
 * into child widgets. The registrations must run before the first layout is built, because a part
 * whose type is not found becomes a Panel. BuildChildrenFromLayout goes through the node's direct
 * children, gets a creator from Find for each and adds the result to the parent.
 */
#include "engine/ui/menus/MenuItemFactory.h"

#include "engine/ui/widgets/Animation.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/FrameMenuItem.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/widgets/Primitive.h"
#include "engine/ui/widgets/ScrollArea.h"
#include "engine/ui/widgets/Slider.h"

#include <unordered_map>

namespace vek {
namespace {

// Built on the first call, so the table exists however early a registration runs.
std::unordered_map<std::string, MenuItemFactory::Creator>& Registry()
{
    static std::unordered_map<std::string, MenuItemFactory::Creator> registry;
    return registry;
}

} // namespace

void MenuItemFactory::Register(const std::string& typeName, Creator creator)
{
    Registry()[typeName] = creator;
}

void MenuItemFactory::RegisterBuiltins()
{
    // Widget classes not yet written leave their parts as Panels.
    Register("label", &MakeUnfocusable<Label>);
    Register("button", &Make<Button>);
    Register("animation", &Make<Animation>);
    Register("bar", &MakeUnfocusable<Bar>);
    Register("frame", &MakeUnfocusable<FrameMenuItem>);
    Register("primitive", &MakeUnfocusable<Primitive>);
    Register("scrollarea", &Make<ScrollArea>);
    Register("slider", &Make<Slider>);
}

MenuItemFactory::Creator MenuItemFactory::Find(const std::string& partName)
{
    // Type names hold no "_", so the type is the text before the first one.
    const size_t underscore = partName.find('_');
    // "label_title" looks up "label", while "label" and "label_" give null.
    if (underscore == std::string::npos || underscore + 1 >= partName.size())
        return nullptr;
    const auto it = Registry().find(partName.substr(0, underscore));
    return it != Registry().end() ? it->second : nullptr;
}

void MenuItem::BuildChildrenFromLayout(MenuComponents* context, MenuItem& parent)
{
    Sprite* node = parent.GetLayoutNode();
    if (!node)
        return;
    for (const SpritePtr& part : node->children) {
        MenuItemDesc desc;
        // The result can be ignored: Parse fills desc.name even when the part name carries no
        // configuration.
        MenuItemDesc::Parse(part->GetName(), desc);
        std::shared_ptr<MenuItem> widget;
        if (const MenuItemFactory::Creator creator = MenuItemFactory::Find(part->GetName()))
            widget = creator(context, &parent, desc, part.get());
        // Covers both an unregistered type and a creator that returned null, so each part gets a
        // widget.
        if (!widget)
            widget = std::make_shared<Panel>(context, &parent, desc, part.get(), kNeverFocusable);
        parent.AddChild(widget);
    }
}

} // namespace vek
