/*
 * Builds an objective's row on a layout tree and finds its parts there.
 */
#include "game/menus/mission/ObjectiveEntryItem.h"

#include "engine/ui/widgets/Label.h"

namespace vek {

ObjectiveEntryItem::ObjectiveEntryItem(MenuComponents* context, MenuItem* parent, SpritePtr tree)
    : MenuItem(context, parent, MenuItemDesc::Empty(), tree.get(), kNeverFocusable),
      m_label(FindChild<Label>("label_description")), m_iconPanel(FindChildByName("panel_icon").get())
{
    // Moved last, because the base and the part lookups above use the tree.
    OwnLayoutTree(std::move(tree));
}

ObjectiveEntryItem::~ObjectiveEntryItem() = default;

} // namespace vek
