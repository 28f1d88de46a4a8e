#pragma once

#include "engine/ui/menus/Menu.h"

namespace vek {

// The contact page's heading, drawn on the main screen above the page itself.
class ContactMenuTop : public Menu
{
public:
    static constexpr const char* kLayoutName = "menu_contact_top";

    explicit ContactMenuTop(MenuComponents* context);

    // Its layout and children as they are: the page decides on which screen it shows, and the update has
    // already fitted it to the screen.
    void Draw(DrawContext& context) override;
};

} // namespace vek
