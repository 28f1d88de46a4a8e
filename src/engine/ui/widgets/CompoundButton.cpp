/*
 * Passes the button's text id to the inner label, at construction and again whenever Update finds
 * a different one.
 */
#include "engine/ui/widgets/CompoundButton.h"

namespace vek {

CompoundButton::CompoundButton(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                               Sprite* node)
    : Button(context, parent, desc, node), m_innerLabel(FindChild<Label>("label_inner"))
{
    if (m_innerLabel != nullptr && !GetTextId().empty())
        m_innerLabel->SetTextId(GetTextId());
}

void CompoundButton::Update(const UpdateInfo& info)
{
    if (m_innerLabel != nullptr && !GetTextId().empty() && GetTextId() != m_innerLabel->GetTextId()) {
        m_innerLabel->SetTextId(GetTextId());
        // With the button's own id empty, the check above stays false until a new caption is set.
        SetTextId("");
    }
    Button::Update(info);
}

} // namespace vek
