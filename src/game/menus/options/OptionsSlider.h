#pragma once

#include "game/menus/options/OptionsMenuItem.h"

#include <functional>
#include <string>

namespace vek {

class Slider;

// A row with a "slider_item" from 0 to 1: every change the player makes reaches the setter at once, while a
// refresh from the getter stays silent. What the position means is the page's business.
class OptionsSlider : public OptionsMenuItem
{
public:
    static constexpr const char* kSpriteName = "options_slider";

    // Either function may be empty.
    OptionsSlider(MenuComponents* context, const std::string& labelTextId,
                  const std::string& descriptionTextId, std::function<float()> getter,
                  std::function<void(float)> setter);

    void Refresh() override;

    // Null when the layout has no "slider_item".
    Slider* GetSlider() const { return m_slider; }

private:
    Slider* m_slider = nullptr;
    std::function<float()> m_getter;
};

} // namespace vek
