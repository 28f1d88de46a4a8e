#pragma once

#include "game/menus/options/OptionsMenuItem.h"

#include <functional>
#include <string>

namespace vek {

class Button;

// An on/off row: its "button_item" shows the state as toggled. With the can-switch-off flag cleared it acts
// as one of a group of radio buttons, which only a choice elsewhere turns off.
class OptionsToggle : public OptionsMenuItem
{
public:
    static constexpr const char* kSpriteName = "options_toggle";

    // Either function may be empty.
    OptionsToggle(MenuComponents* context, const std::string& labelTextId,
                  const std::string& descriptionTextId, std::function<bool()> getter,
                  std::function<void(bool)> setter, const std::string& spriteName = kSpriteName);

    // The button's click.
    void OnActivated();
    void Refresh() override;

    // Null when the layout has no "button_item".
    Button* GetButton() const { return m_button; }

    bool canSwitchOff = true;

private:
    Button* m_button = nullptr;
    std::function<bool()> m_getter;
    std::function<void(bool)> m_setter;
};

} // namespace vek
