/*
 * Shows the popup's buttons and, for a popup with a confirm delay, holds back the affirmative one
 * while a countdown runs in its caption. The number of labels decides the layout: one label shows
 * OK, two show yes and no, any other count hides all three. A press goes through OnButton to the
 * function the window has set, with the index of the button's label.
 */
#include "game/menus/popups/PopupMenuMessageSub.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/CompoundButton.h"

#include <boost/format.hpp>

#include <cmath>

namespace vek {

Label& CaptionOf(CompoundButton& button)
{
    Label* inner = button.GetInnerLabel();
    return inner ? *inner : button;
}

PopupMenuMessageSub::PopupMenuMessageSub(MenuComponents* context, std::shared_ptr<BasicPopup> popup)
    : Menu(context, kLayoutFile, kSpriteName), m_popup(std::move(popup))
{
    navigation->ClearFocus();
    m_ok = FindChild<CompoundButton>("compoundbutton_ok");
    m_yes = FindChild<CompoundButton>("compoundbutton_yes");
    m_no = FindChild<CompoundButton>("compoundbutton_no");
    const size_t labels = m_popup->GetButtons().size();
    SetUpButton(m_ok, labels, 1, 0);
    // The first of two labels belongs to the no button and the second to yes, so no answers 0 and
    // yes answers 1.
    SetUpButton(m_yes, labels, 2, 1);
    SetUpButton(m_no, labels, 2, 0);
    if (m_no)
        m_no->clickCue = context ? context->cancelSound : std::string();
    const auto focus = [this](CompoundButton* button) {
        if (button && !button->hidden)
            navigation->SetFocus(FindChildByName(button->GetName()));
    };
    focus(m_ok);
    // This number is not a label index: 0 asks for yes and 1 for no. With any other number a
    // yes/no popup is left without focus here.
    if (m_popup->GetFocusedButton() == 0)
        focus(m_yes);
    if (m_popup->GetFocusedButton() == 1)
        focus(m_no);

    m_countdown = m_popup->GetConfirmDelay();
    int labelIndex = 0;
    // Update picks its button with TimedButton too, so the one frozen here is the one released
    // there as long as the hidden flags stay unchanged.
    if (CompoundButton* timed = m_countdown > 0.0f ? TimedButton(labelIndex) : nullptr) {
        timed->frozen = true;
        timed->frozenInputAllowed = true;
    }
}

void PopupMenuMessageSub::SetUpButton(CompoundButton* button, size_t labelCount, size_t wantedCount,
                                      int index)
{
    if (!button)
        return;
    if (labelCount != wantedCount) {
        button->hidden = true;
        return;
    }
    CaptionOf(*button).SetTextId(m_popup->GetButtons()[static_cast<size_t>(index)]);
    button->callback = [this, index] { OnButton(index); };
}

CompoundButton* PopupMenuMessageSub::TimedButton(int& labelIndex) const
{
    if (m_yes && !m_yes->hidden) {
        labelIndex = 1;
        return m_yes;
    }
    labelIndex = 0;
    return m_ok;
}

void PopupMenuMessageSub::Update(const UpdateInfo& info)
{
    Menu::Update(info);
    if (m_countdown <= 0.0f)
        return;
    m_countdown -= info.dt;
    int labelIndex = 0;
    CompoundButton* timed = TimedButton(labelIndex);
    if (!timed)
        return;
    const auto& labels = m_popup->GetButtons();
    if (static_cast<size_t>(labelIndex) >= labels.size())
        return;
    const std::string& id = labels[static_cast<size_t>(labelIndex)];
    Label& caption = CaptionOf(*timed);
    // Rounded up, so 2.4 seconds left reads 3 and the countdown never shows 0.
    if (m_countdown > 0.0f) {
        caption.SetText((boost::format("%1% (%2%)") % LocalizationHandler::LineOrKey(id) %
                         static_cast<int>(std::ceil(m_countdown)))
                            .str());
    } else {
        // Runs once, since the next Update returns early at a countdown of zero or less; it puts
        // the plain caption back and unfreezes the button.
        caption.SetTextId(id);
        timed->frozen = false;
    }
}

void PopupMenuMessageSub::OnButton(int index)
{
    if (onButton)
        onButton(index);
}

void PopupMenuMessageSub::SetVerticalWrap(bool wrap)
{
    if (wrap)
        navigation->flags |= MenuNavigation::kWrapVertical;
    else
        navigation->flags &= ~MenuNavigation::kWrapVertical;
}

} // namespace vek
