/*
 * Runs an on/off row: a press on the button goes to OnActivated, which works out the new state,
 * shows it on the button and then tells the setter. Refresh goes the other way and copies the
 * getter's answer to the button.
 */
#include "game/menus/options/OptionsToggle.h"

#include "engine/graphics/view/Screen.h"
#include "engine/ui/widgets/Button.h"
#include "game/definitions/presentation/MenuDefinition.h"

#include <utility>

namespace vek {

OptionsToggle::OptionsToggle(MenuComponents* context, const std::string& labelTextId,
                             const std::string& descriptionTextId, std::function<bool()> getter,
                             std::function<void(bool)> setter, const std::string& spriteName)
    : OptionsMenuItem(context, spriteName, labelTextId, descriptionTextId),
      m_button(TakeInner<Button>("button_item")), m_getter(std::move(getter)), m_setter(std::move(setter))
{
    if (m_button == nullptr)
        return;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    if (options != nullptr && Screen::IsPhone())
        m_button->touchMargin = options->SmallScreenMenuOptionButtonHitPadding;
    // In a scrolling page a touch that slides must scroll rather than flip the toggle.
    m_button->delayedPress = options != nullptr && options->LateScrollButtonsActive;
    // Captures this, so the row must not be destroyed while the button can still call back.
    m_button->callback = [this] { OnActivated(); };
}

void OptionsToggle::OnActivated()
{
    if (m_button == nullptr)
        return;
    if (!canSwitchOff && m_button->toggled)
        return;
    // A normal toggle flips; a radio-style one gets here only while off and so always turns on.
    const bool on = !canSwitchOff || !m_button->toggled;
    m_button->toggled = on;
    if (m_setter)
        m_setter(on);
}

void OptionsToggle::Refresh()
{
    if (m_button != nullptr && m_getter)
        m_button->toggled = m_getter();
}

} // namespace vek
