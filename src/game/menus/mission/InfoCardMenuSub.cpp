/*
 * Forwards clicks on the layout's two buttons to the owner's callbacks, where any button or
 * callback may be missing and is tested before use.
 */
#include "game/menus/mission/InfoCardMenuSub.h"

#include "engine/ui/widgets/CompoundButton.h"

namespace vek {

InfoCardMenuSub::InfoCardMenuSub(MenuComponents* context)
    : Menu(context, kLayoutFile, kLayoutName), m_next(FindChild<CompoundButton>("compoundbutton_next")),
      m_prev(FindChild<CompoundButton>("compoundbutton_prev"))
{
    // The lambda looks at onNext at each click, so the owner may assign or replace it after
    // construction.
    if (m_next)
        m_next->callback = [this] {
            if (onNext)
                onNext();
        };
    if (m_prev)
        m_prev->callback = [this] {
            if (onPrev)
                onPrev();
        };
}

void InfoCardMenuSub::SetNextText(const std::string& textId)
{
    if (m_next)
        m_next->SetTextId(textId);
}

void InfoCardMenuSub::SetPrevFrozen(bool frozen)
{
    if (m_prev)
        m_prev->frozen = frozen;
}

} // namespace vek
