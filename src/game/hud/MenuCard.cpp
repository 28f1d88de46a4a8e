/*
 * Puts a name on a card and turns the accept and cancel presses into two overridable callbacks,
 * handling at most one press a call.
 */
#include "game/hud/MenuCard.h"

#include "engine/runtime/input/UserInput.h"
#include "engine/ui/widgets/Label.h"

namespace vek {

MenuCard::MenuCard(MenuComponents* context, const std::string& name) : Menu(context, "UI/ui", "menu_card")
{
    if (Label* title = FindChild<Label>("label_title"))
        title->SetText(name);
}

bool MenuCard::HandleInput(UserInput& input)
{
    // Input is still reported as taken here, so a second press while the card closes cannot reach
    // OnAccept or OnCancel.
    if (closed || IsClosing())
        return true;
    if (input.ConsumePressed("menu_accept")) {
        OnAccept();
        return true;
    }
    if (input.ConsumePressed("menu_cancel")) {
        OnCancel();
        return true;
    }
    return false;
}

} // namespace vek
