#pragma once

#include "engine/ui/menus/MenuItem.h"

#include <string>

namespace vek {

// One gauge of the difficulty panel, the layout part "difficultybar": its node's timeline holds one frame
// per level, and its child "label_description" names what it measures. Main thread only.
class DifficultyBar : public MenuItem
{
public:
    static constexpr const char* kLabelName = "label_description";

    DifficultyBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    // Shows frame min(level, last frame) and stops there; a negative level shows the first.
    void SetLevel(int level);
    // The frame shown; 0 without a node.
    int GetLevel() const;
    // On the label; nothing when the layout has none.
    void SetText(const std::string& text);
    void SetTextId(const std::string& id);
};

} // namespace vek
