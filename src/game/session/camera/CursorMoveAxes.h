#pragma once

#include "engine/foundation/math/iVector2.h"

namespace vek {

struct UserInput;

// The move axes of an input event from "move_left", "move_right", "move_up" and "move_down":
// x = right - left, y = down - up, each action read as held, held and consumed, pressed, or repeated and
// consumed (ReadMoveAxes).
iVector2 ReadHeldMoveAxes(const UserInput& input);
iVector2 ConsumeHeldMoveAxes(UserInput& input);
iVector2 ReadPressedMoveAxes(const UserInput& input);
iVector2 ReadMoveAxes(UserInput& input);

// The last cursor move direction, process-wide. Main thread only.
void ClearLastCursorMove();
// Takes the held axes and consumes them.
void StoreLastCursorMove(UserInput& input);
iVector2 GetLastCursorMove();

} // namespace vek
