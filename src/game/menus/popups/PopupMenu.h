#pragma once

#include "engine/ui/menus/Menu.h"

#include <memory>

namespace vek {

class AbstractPopup;
class PopupMenuMessage;

// Shows the popups of the engine's popup stack one at a time, oldest first, each in its own window, and
// swallows all input while a window exists. The next popup is shown from the update after the previous
// window's outro has ended. Every screen that can show popups owns one and calls it before (input) and
// above (drawing) everything else. Main thread only.
class PopupMenu : public Menu
{
public:
    explicit PopupMenu(MenuComponents* context);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Null when no popup is shown.
    const std::shared_ptr<PopupMenuMessage>& GetWindow() const { return m_window; }

private:
    std::shared_ptr<AbstractPopup> m_popup;
    std::shared_ptr<PopupMenuMessage> m_window;
};

} // namespace vek
