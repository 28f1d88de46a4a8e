/*
 * Derives the pointer's gestures from the frame's axes and the "mouse_left" action. AdvanceTime
 * feeds the two timers that Update compares with the gesture limits, and Update also keeps the
 * press, tap and previous positions that later frames measure against.
 */
#include "engine/runtime/input/PointerState.h"

#include "engine/runtime/system/FrameworkConstants.h"
#include "engine/runtime/input/UserInput.h"

namespace vek {
namespace {

constexpr float kDragHoldTime = 1.0f / 30.0f;

float Distance(const fpVector2& a, const fpVector2& b)
{
    return (a - b).Length();
}

} // namespace

void PointerState::ClearEvents()
{
    hover = down = pressed = released = tap = doubleTap = active = drag = slide = false;
    wheel = 0.0f;
}

void PointerState::ClearClickFlags()
{
    pressed = released = tap = doubleTap = slide = false;
}

void PointerState::AdvanceTime(float dt)
{
    if (down)
        pressTime += dt;
    sinceLastTap += dt;
}

void PointerState::Update(const UserInput& input)
{
    Update(input, GetFrameworkConstants());
}

void PointerState::Update(const UserInput& input, const FrameworkConstants& gestures)
{
    const auto tapDistance = static_cast<float>(gestures.GetMouseTapMaximumDistance());
    hover = input.axes[kAxisMouseHover] > 0.0f;
    position = fpVector2(input.axes[kAxisMouseX], input.axes[kAxisMouseY]);
    down = input.IsDown("mouse_left");
    pressed = input.IsPressed("mouse_left");
    released = input.IsReleased("mouse_left");

    if (pressed) {
        pressTime = 0.0f;
        pressPosition = position;
    }
    // Needs the press block above first: a press and release within one frame is then measured
    // with time 0 and distance 0.
    tap =
        released && pressTime < gestures.GetTapTimeLimit() && Distance(pressPosition, position) < tapDistance;
    // Evaluated before the tap block below resets sinceLastTap, so a press is compared with an
    // earlier tap, not its own.
    doubleTap = pressed && sinceLastTap < gestures.GetDoubleTapTimeLimit() &&
                Distance(lastTapPosition, position) < tapDistance;

    wheel = input.axes[kAxisMouseWheel];
    if (wheel != 0.0f || down)
        active = true;
    else
        active = pressed || released || (hover && position != previousPosition);

    delta = position - previousPosition;
    // Overwritten only now, because the hover movement test and delta need last frame's position.
    previousPosition = position;

    if (tap) {
        sinceLastTap = 0.0f;
        lastTapPosition = position;
    }

    if (!down) {
        drag = slide = false;
    } else if (slide) {
        // Moving back towards the press point does not turn a slide into a drag.
        drag = false;
    } else if (Distance(pressPosition, position) > static_cast<float>(gestures.GetMouseSlideDistance())) {
        slide = true;
        drag = false;
    } else {
        drag = pressTime > kDragHoldTime;
    }
}

} // namespace vek
