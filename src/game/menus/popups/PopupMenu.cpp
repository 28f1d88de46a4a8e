/*
 * Takes popups from the engine's stack and runs a window for one at a time. Update opens the
 * window, waits until the popup is closed and its delay has run out, removes the popup from the
 * stack and lets the window finish its outro. During that outro the popup is already released and
 * just the window remains.
 */
#include "game/menus/popups/PopupMenu.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/menus/popups/PopupMenuMessage.h"

namespace vek {

PopupMenu::PopupMenu(MenuComponents* context) : Menu(context, 0) {}

bool PopupMenu::HandleInput(UserInput& input)
{
    if (!m_window)
        return Menu::HandleInput(input);
    // A window on its way out takes no more input, but the input is still swallowed below.
    if (!m_window->closed && !m_window->IsClosing())
        m_window->HandleInput(input);
    return true;
}

void PopupMenu::Update(const UpdateInfo& info)
{
    if (!m_window && !GetPopupStack().empty()) {
        const std::shared_ptr<AbstractPopup> oldest = GetPopupStack().back();
        if (auto basic = std::dynamic_pointer_cast<BasicPopup>(oldest)) {
            m_popup = oldest;
            m_window = std::make_shared<PopupMenuMessage>(GetContext(), std::move(basic));
        } else {
            // Only basic popups have a window; another kind would block the stack for good.
            LogHandler::Log(LogChannel::kSystem, LogHandler::kError, "A popup of unknown kind is closed unseen");
            oldest->Close();
            RemovePopup(oldest);
        }
    }
    if (m_window) {
        m_window->Update(info);
        if (m_popup) {
            // Both conditions must hold: a popup with a delay of 0.5 seconds that is answered
            // after 0.2 keeps its window until the remaining 0.3 have passed.
            if (m_popup->IsClosed() && m_popup->GetCloseDelay() <= 0.0f) {
                if (m_popup->ClosesAtOnce())
                    m_window.reset();
                else
                    m_window->Close();
                RemovePopup(m_popup);
                m_popup.reset();
            } else if (m_popup->GetCloseDelay() > 0.0f) {
                m_popup->SetCloseDelay(m_popup->GetCloseDelay() - info.dt);
            }
        }
    }
    if (m_window && m_window->closed)
        m_window.reset();
    Menu::Update(info);
}

void PopupMenu::Draw(DrawContext& context)
{
    if (m_window)
        m_window->Draw(context);
    Menu::Draw(context);
}

} // namespace vek
