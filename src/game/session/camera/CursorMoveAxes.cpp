/*
 * Turns the four move actions into a signed axis pair, with one shared template and a different
 * way of reading the input for each caller. It also keeps one process-wide copy of the last held
 * direction, which stays until it is stored again or cleared.
 */
#include "game/session/camera/CursorMoveAxes.h"

#include "engine/runtime/input/UserInput.h"

namespace vek {
namespace {

iVector2 g_lastCursorMove;

template <typename Read> iVector2 MoveAxes(Read&& read)
{
    // All four actions are read before any are combined, so the consuming variants use up both of
    // two opposite keys. Left and right together give 1 - 1 = 0.
    const int32_t left = read("move_left") ? 1 : 0;
    const int32_t right = read("move_right") ? 1 : 0;
    const int32_t up = read("move_up") ? 1 : 0;
    const int32_t down = read("move_down") ? 1 : 0;
    return {right - left, down - up};
}

} // namespace

iVector2 ReadHeldMoveAxes(const UserInput& input)
{
    return MoveAxes([&](const char* action) { return input.IsDown(action); });
}

iVector2 ConsumeHeldMoveAxes(UserInput& input)
{
    return MoveAxes([&](const char* action) { return input.ConsumeDown(action); });
}

iVector2 ReadPressedMoveAxes(const UserInput& input)
{
    return MoveAxes([&](const char* action) { return input.IsPressed(action); });
}

iVector2 ReadMoveAxes(UserInput& input)
{
    return MoveAxes([&](const char* action) { return input.ConsumeRepeat(action); });
}

void ClearLastCursorMove()
{
    g_lastCursorMove = {};
}

void StoreLastCursorMove(UserInput& input)
{
    g_lastCursorMove = ConsumeHeldMoveAxes(input);
}

iVector2 GetLastCursorMove()
{
    return g_lastCursorMove;
}

} // namespace vek
