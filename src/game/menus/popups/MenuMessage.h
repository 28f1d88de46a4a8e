#pragma once

#include "engine/ui/menus/Menu.h"

#include <string>

namespace vek {

// A message card without buttons: a title and a text, both shown as written. The text moves to the small
// description when it does not fit the medium one. Main thread only.
class MenuMessage : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/popups";
    static constexpr const char* kSpriteName = "message_menu";

    MenuMessage(MenuComponents* context, const std::string& title, const std::string& text);
};

} // namespace vek
