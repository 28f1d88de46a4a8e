#pragma once

#include "engine/runtime/input/InputNames.h"

namespace vek {

class InputHandler;

// Where the platform's per-frame input goes: the input handler, or a recorder in tests. Main thread only.
class IInputInjector
{
public:
    virtual ~IInputInjector() = default;
    virtual void InjectPress(ButtonEnum code) = 0;
    virtual void InjectRelease(ButtonEnum code) = 0;
    virtual void InjectDown(ButtonEnum code, bool held) = 0;
    virtual void InjectAxis(AxisEnum axis, float value) = 0;
    // InputDeviceEnum of the device the latest input came from.
    virtual void SetDevice(int32_t device) = 0;
};

// Injects into the engine's input handler, which must outlive it.
class InputHandlerInjector : public IInputInjector
{
public:
    explicit InputHandlerInjector(InputHandler& handler) : m_handler(handler) {}

    void InjectPress(ButtonEnum code) override;
    void InjectRelease(ButtonEnum code) override;
    void InjectDown(ButtonEnum code, bool held) override;
    void InjectAxis(AxisEnum axis, float value) override;
    void SetDevice(int32_t device) override;

private:
    InputHandler& m_handler;
};

} // namespace vek
