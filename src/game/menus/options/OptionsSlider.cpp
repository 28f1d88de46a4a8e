/*
 * Connects a slider widget to a getter and a setter: a change by the player calls the setter, and
 * Refresh moves the slider to the getter's value. Without the widget the row stays inert.
 */
#include "game/menus/options/OptionsSlider.h"

#include "engine/ui/widgets/Slider.h"
#include "game/definitions/presentation/MenuDefinition.h"

#include <utility>

namespace vek {

OptionsSlider::OptionsSlider(MenuComponents* context, const std::string& labelTextId,
                             const std::string& descriptionTextId, std::function<float()> getter,
                             std::function<void(float)> setter)
    : OptionsMenuItem(context, kSpriteName, labelTextId, descriptionTextId),
      m_slider(TakeInner<Slider>("slider_item")), m_getter(std::move(getter))
{
    if (m_slider == nullptr)
        return;
    if (setter)
        m_slider->onValueChanged = [setter = std::move(setter)](float value, float) { setter(value); };
    const MenuDefinition* options = MenuDefinition::GetDefault();
    m_slider->deselectOnRelease = options != nullptr && options->SlidersAutoDeselectOnRelease;
}

void OptionsSlider::Refresh()
{
    // The setter must stay out of this: a music volume of 1.0 shows at position 1 and would be
    // written back as 0.8.
    if (m_slider != nullptr && m_getter)
        m_slider->SetValue(m_getter(), true);
}

} // namespace vek
