/*
 * Answers menu questions from the input state by action name. Accept, cancel and pause ask for a
 * press, while the four directions ask for a repeat, so a held direction can keep stepping.
 * Consuming and the held test walk one shared table.
 */
#include "engine/ui/menus/MenuInput.h"

#include "engine/runtime/input/UserInput.h"

#include <array>
#include <string_view>

namespace vek {
namespace {

// The queries below spell their names separately; a new action must also be added here to be
// consumed or seen as held.
constexpr std::array<std::string_view, 7> kMenuActions = {"menu_accept", "menu_cancel", "menu_left", "menu_right",
                                                          "menu_up",     "menu_down",   "menu_pause"};

} // namespace

bool InputHasAnyPress(const UserInput& input)
{
    return !input.NothingPressed();
}

bool IsMenuAcceptPressed(const UserInput& input)
{
    return input.IsPressed("menu_accept");
}

bool IsMenuCancelPressed(const UserInput& input)
{
    return input.IsPressed("menu_cancel");
}

bool IsMenuPausePressed(const UserInput& input)
{
    return input.IsPressed("menu_pause");
}

bool IsMenuLeftRepeated(const UserInput& input)
{
    return input.IsRepeat("menu_left");
}

bool IsMenuRightRepeated(const UserInput& input)
{
    return input.IsRepeat("menu_right");
}

bool IsMenuUpRepeated(const UserInput& input)
{
    return input.IsRepeat("menu_up");
}

bool IsMenuDownRepeated(const UserInput& input)
{
    return input.IsRepeat("menu_down");
}

void ConsumeMenuActions(UserInput& input)
{
    // Consumes presses; a later held test reads IsDown instead.
    for (const std::string_view action : kMenuActions)
        input.ConsumePressed(action);
}

bool IsAnyMenuActionHeld(const UserInput& input)
{
    for (const std::string_view action : kMenuActions)
        if (input.IsDown(action))
            return true;
    return false;
}

} // namespace vek
