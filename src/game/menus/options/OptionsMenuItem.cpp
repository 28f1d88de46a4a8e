/*
 * Builds an options row around a sprite tree, then passes selection and activation on to the inner
 * widget while the row's own art switches between the idle and selected segments. A derived row
 * claims the inner widget after this base is constructed, so the forwarding methods accept a
 * missing one.
 */
#include "game/menus/options/OptionsMenuItem.h"

#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/LayoutSprite.h"

#include <utility>

namespace vek {

OptionsMenuItem::OptionsMenuItem(MenuComponents* context, const std::string& spriteName,
                                 const std::string& labelTextId, std::string descriptionTextId)
    : OptionsMenuItem(context, CreateLayoutSprite(context, kLayoutFile, spriteName), labelTextId,
                      std::move(descriptionTextId))
{
}

OptionsMenuItem::OptionsMenuItem(MenuComponents* context, SpritePtr tree, const std::string& labelTextId,
                                 std::string descriptionTextId)
    : MenuItem(context, nullptr, MenuItemDesc::Empty(), tree.get(), 0),
      m_descriptionTextId(std::move(descriptionTextId)), m_header(FindChild<Label>("label_header"))
{
    // The base class and the header lookup have worked on the raw pointer so far; ownership passes
    // to the row here, once both are done.
    OwnLayoutTree(std::move(tree));
    if (m_header != nullptr)
        m_header->SetTextId(labelTextId);
    // Until a segment is set the row's timeline runs through the art of every state.
    if (HasAnimation(kIdleSegment))
        SetAnimation(kIdleSegment);
}

bool OptionsMenuItem::IsSelected() const
{
    // Without an inner widget the row reports unselected, even after Select has switched its art.
    return m_inner != nullptr && m_inner->IsSelected();
}

void OptionsMenuItem::Select()
{
    if (m_inner)
        m_inner->Select();
    if (HasAnimation(kSelectedSegment))
        SetAnimation(kSelectedSegment);
}

void OptionsMenuItem::Deselect()
{
    if (m_inner)
        m_inner->Deselect();
    if (HasAnimation(kIdleSegment))
        SetAnimation(kIdleSegment);
}

void OptionsMenuItem::Activate()
{
    if (m_inner)
        m_inner->Activate();
}

} // namespace vek
