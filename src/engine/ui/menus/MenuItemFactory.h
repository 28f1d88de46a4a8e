#pragma once

#include "engine/ui/menus/MenuItemDesc.h"

#include <memory>
#include <string>

namespace vek {

class MenuItem;
class Sprite;
struct MenuComponents;

// The widget types layout parts name, by type name. Filled at start-up, read afterwards; main thread.
namespace MenuItemFactory {

// Null lets the walk make a Panel instead.
using Creator = std::shared_ptr<MenuItem> (*)(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                                              Sprite* node);

// The usual creators: a widget from its part, and one of the widgets that take creation flags, built never
// focusable.
template <class T>
std::shared_ptr<MenuItem> Make(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                               Sprite* node)
{
    return std::make_shared<T>(context, parent, desc, node);
}
template <class T>
std::shared_ptr<MenuItem> MakeUnfocusable(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                                          Sprite* node)
{
    return std::make_shared<T>(context, parent, desc, node, T::kNeverFocusable);
}

// Replaces an earlier creator of that name.
void Register(const std::string& typeName, Creator creator);
void RegisterBuiltins();
// The creator of the registered type the part name starts with (the type, "_" and at least one more
// character); null when none.
Creator Find(const std::string& partName);

} // namespace MenuItemFactory
} // namespace vek
