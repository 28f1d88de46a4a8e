#pragma once

#include "engine/ui/widgets/Button.h"

namespace vek {

// A button whose caption is drawn by its inner "label_inner" part, so the caption can sit anywhere in the
// artwork and animate with it. Without that part the button's own label shows the caption.
class CompoundButton : public Button
{
public:
    CompoundButton(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    // A caption set on the button since moves to the inner label first.
    void Update(const UpdateInfo& info) override;

    // Null when the layout has no "label_inner".
    Label* GetInnerLabel() const { return m_innerLabel; }

private:
    Label* m_innerLabel = nullptr;
};

} // namespace vek
