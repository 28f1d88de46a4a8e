#pragma once

#include "engine/ui/menus/Menu.h"

#include <string>

namespace vek {

// The stand-in of a menu still to be built: a card over the battle that names it ("menu_card" of "UI/ui").
// Accept and cancel do what the menu's own buttons will do to its callbacks, so that every flow through it
// goes on. Main thread only.
class MenuCard : public Menu
{
public:
    MenuCard(MenuComponents* context, const std::string& name);

    // Takes "menu_accept" and "menu_cancel" only, and everything once it closes.
    bool HandleInput(UserInput& input) override;

protected:
    // Both close the card unless the menu does otherwise.
    virtual void OnAccept() { Close(); }
    virtual void OnCancel() { Close(); }
};

} // namespace vek
