#pragma once

#include "engine/ui/menus/MenuItem.h"

#include <memory>

namespace vek {

class Indicator;

// The layout part "indicator": an indicator centred on the part's rectangle, tinted by its node. Attributes
// "action" (with "_OR_" for "/" and "_AND_" for "+"), "text" (a line id for the label), "labelalign"
// (default n) and "scale" (percent). Never focusable.
class IndicatorMenuItem : public MenuItem
{
public:
    IndicatorMenuItem(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    ~IndicatorMenuItem() override;

    // Offers the input to the indicator too; never consumes.
    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Null without a context.
    Indicator* GetIndicator() const { return m_indicator.get(); }

private:
    std::shared_ptr<Indicator> m_indicator;
};

} // namespace vek
