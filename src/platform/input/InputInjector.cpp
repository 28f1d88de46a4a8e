/*
 * Passes platform input on to the engine's input handler unchanged, so callers can depend on the
 * interface alone.
 */
#include "platform/input/InputInjector.h"

#include "engine/runtime/input/InputHandler.h"

namespace vek {

void InputHandlerInjector::InjectPress(ButtonEnum code)
{
    m_handler.InjectPress(code);
}

void InputHandlerInjector::InjectRelease(ButtonEnum code)
{
    m_handler.InjectRelease(code);
}

void InputHandlerInjector::InjectDown(ButtonEnum code, bool held)
{
    m_handler.InjectDown(code, held);
}

void InputHandlerInjector::InjectAxis(AxisEnum axis, float value)
{
    m_handler.InjectAxis(axis, value);
}

void InputHandlerInjector::SetDevice(int32_t device)
{
    // The device is a plain field of the user input, so the latest call wins.
    m_handler.GetUserInput().device = device;
}

} // namespace vek
