#pragma once

#include <cstdint>

namespace vek {

// The frame's input as the input handler emits it to the current state. Only the device kind so far.
struct UserInput
{
    // Kind of the last device used; 9 is the touch screen, 1 mouse and keyboard.
    int32_t device = 9;
};

} // namespace vek
