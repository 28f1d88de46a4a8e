#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/runtime/popups/AbstractPopup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// A question or message with a title, a text and zero, one or two buttons. A two-button popup keeps its
// labels second first: the popup screen shows buttons[1] on its "yes" button (result 1) and buttons[0] on
// its "no" button (result 0); a one-button popup reports 0.
class BasicPopup : public AbstractPopup
{
public:
    // The delay is in seconds; 0 or less freezes nothing.
    BasicPopup(std::string title, std::string text, std::vector<std::string> buttons, int32_t focusedButton,
               float confirmDelay);

    // The first close fires ClosedEvent with the result, then marks the popup closed.
    void Close() override;

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetText() const { return m_text; }
    // Text ids of the button labels.
    const std::vector<std::string>& GetButtons() const { return m_buttons; }
    // -1 until a button is chosen.
    int32_t GetResult() const { return m_result; }
    void SetResult(int32_t result) { m_result = result; }
    // 0 focuses the first button, 1 the second.
    int32_t GetFocusedButton() const { return m_focusedButton; }
    // Seconds the confirming button stays frozen; counted down by the popup screen.
    float GetConfirmDelay() const { return m_confirmDelay; }
    void SetConfirmDelay(float seconds) { m_confirmDelay = seconds; }

    // Fired once, with the result, when the popup closes.
    Event<int>& ClosedEvent() { return m_resultEvent; }

private:
    std::string m_title;
    std::string m_text;
    std::vector<std::string> m_buttons;
    int32_t m_result = -1;
    int32_t m_focusedButton;
    float m_confirmDelay;
    Event<int> m_resultEvent;
};

} // namespace vek
