#pragma once

#include "engine/runtime/debug/DebugMenu2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {

// A titled, scrolling list of text entries, each a button, optionally with an "X" that asks to remove it,
// and a close button. The owner sets the functions; a press with none set does nothing.
class DebugListMenu : public DebugMenu2
{
public:
    static constexpr float kRowHeight = 50.0f;

    DebugListMenu(MenuComponents* context, const std::string& title, const std::vector<std::string>& entries,
                  bool removable);

    void SetEntryText(size_t index, const std::string& text);

    std::function<void(const std::string&)> onChooseText;
    std::function<void(size_t)> onChooseIndex;
    std::function<void(size_t)> onRemove;
    // In entry order.
    std::vector<std::shared_ptr<DebugButton>> entryButtons;
    DebugList* list = nullptr;
};

} // namespace vek
