#pragma once

#include "engine/ui/menus/MenuItem.h"

namespace vek {

class Label;

// One row of the HUD's objective list, made from the layout sprite "objective_entry": its text label and the
// panel its icon is drawn in, either of which the layout may leave out. Main thread only.
class ObjectiveEntryItem final : public MenuItem
{
public:
    static constexpr const char* kSpriteName = "objective_entry";

    // Owns the tree; an empty tree gives a row without parts.
    ObjectiveEntryItem(MenuComponents* context, MenuItem* parent, SpritePtr tree);
    ~ObjectiveEntryItem() override;

    Label* GetLabel() const { return m_label; }
    MenuItem* GetIconPanel() const { return m_iconPanel; }

private:
    Label* m_label = nullptr;
    MenuItem* m_iconPanel = nullptr;
};

} // namespace vek
