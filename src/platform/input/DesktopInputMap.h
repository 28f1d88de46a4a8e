#pragma once

#include "engine/runtime/input/InputNames.h"

#include <SDL2/SDL.h>

#include <cstdint>

// Where SDL's keys, mouse buttons and game controller inputs land among the engine's input names. Codes
// the engine has no name for map to kButtonNone or kAxisNone. Any thread.
namespace vek {

ButtonEnum ButtonFromScancode(SDL_Scancode scancode);
ButtonEnum ButtonFromMouseButton(uint8_t button);
ButtonEnum ButtonFromControllerButton(SDL_GameControllerButton button);
AxisEnum AxisFromControllerAxis(SDL_GameControllerAxis axis);
// SDL's raw axis reading as the engine's axis value: sticks in -1..1, triggers in 0..1.
float ControllerAxisValue(int16_t raw);
// The InputDeviceEnum of a controller type: the Xbox and PlayStation kinds, else the generic pad.
int32_t DeviceFromControllerType(SDL_GameControllerType type);

} // namespace vek
