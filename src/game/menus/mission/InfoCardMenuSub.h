#pragma once

#include "engine/ui/menus/Menu.h"

#include <functional>
#include <string>

namespace vek {

class CompoundButton;

// The info cards' button row: "previous" and "next" (or "done"), each calling its callback when set.
// Its owner updates, draws and feeds it. Main thread only.
class InfoCardMenuSub : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/popups_platform";
    static constexpr const char* kLayoutName = "menu_buttons";

    explicit InfoCardMenuSub(MenuComponents* context);

    void SetNextText(const std::string& textId);
    // A frozen button shows so and does not click.
    void SetPrevFrozen(bool frozen);

    CompoundButton* GetNextButton() const { return m_next; }
    CompoundButton* GetPrevButton() const { return m_prev; }

    std::function<void()> onNext;
    std::function<void()> onPrev;

private:
    CompoundButton* m_next = nullptr;
    CompoundButton* m_prev = nullptr;
};

} // namespace vek
