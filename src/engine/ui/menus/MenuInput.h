#pragma once

namespace vek {

struct UserInput;

// The menu actions, read without consuming unless the name says so.
bool InputHasAnyPress(const UserInput& input);
bool IsMenuAcceptPressed(const UserInput& input);
bool IsMenuCancelPressed(const UserInput& input);
bool IsMenuPausePressed(const UserInput& input);
bool IsMenuLeftRepeated(const UserInput& input);
bool IsMenuRightRepeated(const UserInput& input);
bool IsMenuUpRepeated(const UserInput& input);
bool IsMenuDownRepeated(const UserInput& input);
void ConsumeMenuActions(UserInput& input);
bool IsAnyMenuActionHeld(const UserInput& input);

} // namespace vek
