#pragma once

#include "engine/ui/menus/MenuItem.h"

namespace vek {

// A fill from 0 to 1 shown by cropping the image of the node's "bar" part: from the bottom, or from the
// left when horizontal, where an optional "bar_endcap" child rides on the fill's end.
class Bar : public MenuItem
{
public:
    Bar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
        int32_t creationFlags);

    // Clamped to [0, 1]; NaN counts as full.
    void SetValue(float value);
    float GetValue() const { return m_value; }
    MenuItem* GetEndCap() const { return m_endCap; }

    bool horizontal = false;
    // The value also picks the node's frame: full shows frame 0, empty the last.
    bool frameMode = false;

private:
    void ShowValueFrame(Sprite& node) const;
    void CropHorizontalWithCap(Sprite& image) const;

    MenuItem* m_endCap = nullptr;
    float m_value = 1.0f;
};

} // namespace vek
