#pragma once

#include "engine/foundation/math/iVector2.h"
#include "engine/runtime/input/InputNames.h"
#include "platform/input/TouchInputMapper.h"
#include "platform/input/TouchRecognition.h"

#include <SDL2/SDL.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace vek {

class IInputInjector;

// Turns SDL's input events into engine input: fingers go to the touch recogniser, keys, mouse buttons and
// controller buttons are pressed and released as they come and held down every frame, the mouse moves the
// pointer axes in view units, the wheel and the controller axes are injected every frame. SDL's own key
// repeat is dropped: the engine makes its own. Controllers come and go with SDL's hot-plug events. Main
// thread only; SDL's game controller subsystem must be up while controllers are open.
class SdlInputRouter
{
public:
    // The touch devices there are now.
    using TouchDeviceList = std::function<std::vector<SDL_TouchID>()>;
    static std::vector<SDL_TouchID> ListSdlTouchDevices();

    // The injector must outlive the router.
    explicit SdlInputRouter(IInputInjector& input, TouchDeviceList touchDevices = &ListSdlTouchDevices);
    SdlInputRouter(const SdlInputRouter&) = delete;
    SdlInputRouter& operator=(const SdlInputRouter&) = delete;
    ~SdlInputRouter();

    // Pixels of the drawable and points of the window, for the pointer and the fingers.
    void SetWindowSizes(const iVector2& drawablePixels, const iVector2& windowPoints);
    // True when the event was input.
    bool HandleEvent(const SDL_Event& event);
    // The frame's touch mapping and held inputs, before the input handler's update; dt in seconds.
    void InjectFrame(float dt);
    // Forgets every finger down without releasing it (focus lost, minimised, touch device gone).
    void CancelTouches();

    TouchRecognition& GetRecogniser() { return m_recogniser; }

private:
    struct Controller
    {
        SDL_GameController* controller = nullptr;
        int32_t device = 0;
        std::set<ButtonEnum> held;
    };
    void Press(ButtonEnum code, std::set<ButtonEnum>& held);
    void Release(ButtonEnum code, std::set<ButtonEnum>& held);
    void MovePointer(int32_t x, int32_t y);
    fpVector2 FingerPixels(float x, float y) const;
    void HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type);
    void CancelTouchesOfRemovedDevices();
    void AddController(int32_t deviceIndex);
    void RemoveController(SDL_JoystickID id);
    void HandleControllerButton(const SDL_ControllerButtonEvent& button, bool down);
    void HandleControllerAxis(const SDL_ControllerAxisEvent& axis);

    IInputInjector& m_input;
    TouchRecognition m_recogniser;
    TouchInputMapper m_touchMapper;
    TouchDeviceList m_touchDevices;
    // Fingers down on a device SDL listed at their press; a finger of a device it lists no more is lost.
    std::map<SDL_FingerID, SDL_TouchID> m_fingerDevices;
    bool m_touchesBegan = false;
    iVector2 m_drawablePixels;
    iVector2 m_windowPoints;
    std::set<ButtonEnum> m_heldKeys;
    float m_wheel = 0.0f;
    bool m_wheelMoved = false;
    // The wheel moved in the last frame, so this frame sets it back to 0.
    bool m_wheelInjected = false;
    std::map<SDL_JoystickID, Controller> m_controllers;
    std::array<float, kAxisNone> m_controllerAxes{};
};

} // namespace vek
