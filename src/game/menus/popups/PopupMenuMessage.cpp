/*
 * Joins a popup's message card with its row of buttons and turns the player's input into the
 * popup's answer. The buttons report an index to OnButton, which stores the result before closing
 * the popup, so whoever sees it closed finds the answer.
 */
#include "game/menus/popups/PopupMenuMessage.h"

#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "game/menus/popups/PopupMenuMessageSub.h"

namespace vek {

// The base reads title and text before popup is moved from, and m_buttons is built from m_popup,
// so m_popup must stay declared first.
PopupMenuMessage::PopupMenuMessage(MenuComponents* context, std::shared_ptr<BasicPopup> popup)
    : MenuMessage(context, popup->GetTitle(), popup->GetText()), m_popup(std::move(popup)),
      m_buttons(std::make_shared<PopupMenuMessageSub>(context, m_popup))
{
    m_buttons->onButton = [this](int index) { OnButton(index); };
    m_buttons->SetVerticalWrap(false);
}

void PopupMenuMessage::OnButton(int index)
{
    if (m_popup->IsClosed())
        return;
    m_popup->SetResult(index);
    m_popup->Close();
}

bool PopupMenuMessage::HandleInput(UserInput& input)
{
    if (m_buttons->HandleInput(input) || (!IsMenuAcceptPressed(input) && !IsMenuCancelPressed(input)))
        return Menu::HandleInput(input);
    // Accept or cancel that no button took: no button is focused or none is shown.
    if (const MenuComponents* context = GetContext())
        context->PlayCancelCue();
    // Index 0 is the OK button of a one-button popup and the no button of a two-button one.
    OnButton(0);
    return true;
}

void PopupMenuMessage::Update(const UpdateInfo& info)
{
    m_buttons->Update(info);
    Menu::Update(info);
}

void PopupMenuMessage::Draw(DrawContext& context)
{
    Menu::Draw(context);
    m_buttons->Draw(context);
}

} // namespace vek
