#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <limits>

namespace vek {

class FrameworkConstants;
struct UserInput;

// The pointer (touch or mouse) part of the frame's input, with tap, double-tap, slide and drag
// recognition. Positions are in the units of the position axes ("Mouse.X", "Mouse.Y"); times in seconds.
struct PointerState
{
    fpVector2 position;
    bool hover = false; // "Mouse.Hover" above 0
    // The flags of the action "mouse_left" this frame.
    bool down = false;
    bool pressed = false;
    bool released = false;
    bool tap = false;       // a tap ended this frame
    bool doubleTap = false; // this frame's press completes a double tap
    bool active = false;    // the pointer did something this frame
    float wheel = 0.0f;     // "Mouse.Wheel"
    bool drag = false;      // held still, within the slide distance, for more than 1/30 s
    bool slide = false;     // moved beyond the slide distance since the press; kept until the release
    fpVector2 delta;        // movement since the previous frame
    fpVector2 pressPosition;
    fpVector2 previousPosition;
    float pressTime = 0.0f; // since the last press, counting only while down
    fpVector2 lastTapPosition;
    // No tap yet, so a new pointer's first press is never a double tap.
    float sinceLastTap = std::numeric_limits<float>::infinity();

    // Back to the state of a new pointer.
    void Clear() { *this = PointerState(); }
    // Clears every flag and the wheel.
    void ClearEvents();
    // Clears pressed, released, tap, doubleTap and slide.
    void ClearClickFlags();

    // The press and tap timers.
    void AdvanceTime(float dt);
    // Takes this frame's axes and "mouse_left" from the input and recognises the gestures with the
    // "default" framework constants.
    void Update(const UserInput& input);
    void Update(const UserInput& input, const FrameworkConstants& gestures);
};

} // namespace vek
