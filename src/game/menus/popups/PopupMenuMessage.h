#pragma once

#include "game/menus/popups/MenuMessage.h"

#include <memory>

namespace vek {

class BasicPopup;
class PopupMenuMessageSub;

// The window of one popup: its message card with the button row above it. Holds the popup, so a popup its
// opener has released stays valid while the window shows it. Main thread only.
class PopupMenuMessage : public MenuMessage
{
public:
    PopupMenuMessage(MenuComponents* context, std::shared_ptr<BasicPopup> popup);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Answers the popup with the chosen label's index, unless it is closed already.
    void OnButton(int index);

    const std::shared_ptr<PopupMenuMessageSub>& GetButtonRow() const { return m_buttons; }

private:
    std::shared_ptr<BasicPopup> m_popup;
    std::shared_ptr<PopupMenuMessageSub> m_buttons;
};

} // namespace vek
