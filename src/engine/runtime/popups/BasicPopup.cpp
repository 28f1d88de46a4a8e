#include "engine/runtime/popups/BasicPopup.h"

namespace vek {

BasicPopup::BasicPopup(std::string title, std::string text, std::vector<std::string> buttons,
                       int32_t focusedButton, float confirmDelay)
    : m_title(std::move(title)), m_text(std::move(text)), m_buttons(std::move(buttons)),
      m_focusedButton(focusedButton), m_confirmDelay(confirmDelay)
{
}

void BasicPopup::Close()
{
    if (IsClosed())
        return;
    // Marked first, so a handler that closes the popup again does not fire twice.
    MarkClosed();
    m_resultEvent.Emit(m_result);
}

} // namespace vek
