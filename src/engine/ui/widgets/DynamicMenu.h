#pragma once

#include "engine/ui/menus/Menu.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class CompoundButton;

// A menu whose big buttons are added at run time, one per available command, and stacked centred in the
// layout's "dynamic_bounds" band (else the menu minus its top status bar and bottom indicator bar).
class DynamicMenu : public Menu
{
public:
    static constexpr const char* kButtonTemplate = "button_big";

    DynamicMenu(MenuComponents* context, const std::string& file, const std::string& spriteName);

    // A child button from the layout set's "button_big" (without art when the set lacks it); the caller
    // appends it to `buttons`. The first one takes the navigation's focus.
    std::shared_ptr<CompoundButton> AddButton(const std::string& textId, std::function<void()> callback);
    virtual void LayoutButtons();

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Top to bottom.
    std::vector<std::shared_ptr<CompoundButton>> buttons;
    // Virtual units between buttons.
    int32_t spacing = 0;
    // Added to the whole stack's height.
    float verticalOffset = 0.0f;

private:
    fpRect GetBand() const;
};

} // namespace vek
