/*
 * Turns SDL events into engine input in two stages. HandleEvent injects presses, releases and
 * pointer positions at once, but only records held buttons, controller axes, wheel travel and
 * touches. InjectFrame then sends that recorded state once per frame, so it belongs after the
 * frame's events. Keys and mouse buttons share one held set while each controller has its own,
 * which lets a removed pad release just its own buttons. The window sizes must be set before
 * pointer and finger positions mean anything.
 */
#include "platform/input/SdlInputRouter.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/input/InputDevice.h"
#include "platform/input/DesktopInputMap.h"
#include "platform/input/InputInjector.h"
#include "platform/shell/PlatformScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vek {
namespace {

// A controller axis beyond this says the player took up the pad.
constexpr float kControllerActiveThreshold = 0.3f;

// These values also index m_controllerAxes, which HandleControllerAxis fills.
constexpr AxisEnum kControllerAxes[] = {kAxisGamepadAnalogueLeftX,  kAxisGamepadAnalogueLeftY,
                                        kAxisGamepadAnalogueRightX, kAxisGamepadAnalogueRightY,
                                        kAxisGamepadTriggerLeft,    kAxisGamepadTriggerRight};

} // namespace

std::vector<SDL_TouchID> SdlInputRouter::ListSdlTouchDevices()
{
    std::vector<SDL_TouchID> devices;
    for (int index = 0; index < SDL_GetNumTouchDevices(); ++index)
        devices.push_back(SDL_GetTouchDevice(index));
    return devices;
}

// The recogniser and the mapper get the same pixel mapping, so both work in the same view
// coordinates. The device list is a function because it is asked again as devices come and go.
SdlInputRouter::SdlInputRouter(IInputInjector& input, TouchDeviceList touchDevices)
    : m_input(input), m_recogniser(&PlatformScreen::MapPixelToView),
      m_touchMapper(&PlatformScreen::MapPixelToView), m_touchDevices(std::move(touchDevices))
{
}

SdlInputRouter::~SdlInputRouter()
{
    // Each entry owns one SDL reference. Held buttons are not released here.
    for (auto& [id, controller] : m_controllers)
        SDL_GameControllerClose(controller.controller);
}

// SDL gives mouse positions in window points, while the view mapping takes drawable pixels, so
// both sizes are kept.
void SdlInputRouter::SetWindowSizes(const iVector2& drawablePixels, const iVector2& windowPoints)
{
    m_drawablePixels = drawablePixels;
    m_windowPoints = windowPoints;
}

void SdlInputRouter::Press(ButtonEnum code, std::set<ButtonEnum>& held)
{
    // The set lets through only the change from up to down: a second press of a held code injects
    // nothing. Unnamed codes stop here and so never enter a set.
    if (code == kButtonNone || !held.insert(code).second)
        return;
    m_input.InjectPress(code);
}

void SdlInputRouter::Release(ButtonEnum code, std::set<ButtonEnum>& held)
{
    // A release without a recorded press is dropped, as when the button went down before its pad
    // was opened.
    if (held.erase(code) == 0)
        return;
    m_input.InjectRelease(code);
}

void SdlInputRouter::MovePointer(int32_t x, int32_t y)
{
    // Avoids a division by zero while the window has no size.
    if (m_windowPoints.x <= 0 || m_windowPoints.y <= 0)
        return;
    // Window points to drawable pixels: they differ on a high-density display.
    const fpVector2 pixels(static_cast<float>(x) * static_cast<float>(m_drawablePixels.x) / m_windowPoints.x,
                           static_cast<float>(y) * static_cast<float>(m_drawablePixels.y) / m_windowPoints.y);
    // With a window 1280 points wide and 2560 pixels drawn, x = 100 arrives here as pixel 200.
    const fpVector2 view = PlatformScreen::MapPixelToView(pixels);
    m_input.InjectAxis(kAxisMouseX, view.x);
    m_input.InjectAxis(kAxisMouseY, view.y);
}

// SDL gives a finger in 0..1 of the window from its top left. Pixels as the touch screen counts them: up
// from the GL origin at the bottom, then turned over against the screen's pixel height, one row short.
fpVector2 SdlInputRouter::FingerPixels(float x, float y) const
{
    const auto width = static_cast<float>(m_drawablePixels.x);
    const auto height = static_cast<float>(m_drawablePixels.y);
    // With a height of 1000 pixels and a touch screen height of the same, y = 0.25 gives yUp = 750
    // and a result of 1000 - 750 - 1 = 249.
    const float yUp = (1.0f - y) * height;
    return {x * width, PlatformScreen::GetTouchScreenPixelHeight() - yUp - 1.0f};
}

void SdlInputRouter::HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type)
{
    m_input.SetDevice(kInputDeviceTouchscreen);
    const fpVector2 position = FingerPixels(finger.x, finger.y);
    if (type == SDL_FINGERDOWN) {
        const std::vector<SDL_TouchID> devices = m_touchDevices();
        // A finger is tied to its device only when that device is listed. Otherwise the check in
        // InjectFrame would take the device for a removed one and cancel the touch at once.
        if (std::find(devices.begin(), devices.end(), finger.touchId) != devices.end())
            m_fingerDevices[finger.fingerId] = finger.touchId;
        m_recogniser.RegisterTouchBegin(finger.fingerId, position);
        // The check for two touches waits for InjectFrame, so fingers that land in separate events
        // of one frame are seen together.
        m_touchesBegan = true;
    } else if (type == SDL_FINGERUP) {
        m_fingerDevices.erase(finger.fingerId);
        m_recogniser.RegisterTouchEnd(finger.fingerId, position);
    } else {
        m_recogniser.RegisterTouchMoved(finger.fingerId, position, m_touchMapper.WasPrimary());
    }
}

void SdlInputRouter::AddController(int32_t deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        LogHandler::Log(LogChannel::kInput, LogHandler::kWarning,
                        std::string("Game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The device index is good only for opening. Later events name the pad by its instance id, so
    // the map is keyed by that.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (m_controllers.contains(id)) {
        // Opening again only added a reference.
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    LogHandler::Log(LogChannel::kInput, LogHandler::kInfo,
                    std::string("Game controller connected: ") + (name ? name : "unnamed"));
    m_controllers[id] = {controller, DeviceFromControllerType(SDL_GameControllerGetType(controller)), {}};
}

void SdlInputRouter::RemoveController(SDL_JoystickID id)
{
    const auto found = m_controllers.find(id);
    if (found == m_controllers.end())
        return;
    // Must come before the erase: the held set goes with the entry, and a later button-up for this
    // id would find no pad and be ignored.
    for (const ButtonEnum code : found->second.held)
        m_input.InjectRelease(code);
    SDL_GameControllerClose(found->second.controller);
    m_controllers.erase(found);
    LogHandler::Log(LogChannel::kInput, LogHandler::kInfo, "Game controller disconnected");
    // The axes rest once the pad that moved them is gone.
    if (m_controllers.empty())
        m_controllerAxes.fill(0.0f);
}

void SdlInputRouter::HandleControllerButton(const SDL_ControllerButtonEvent& button, bool down)
{
    const auto found = m_controllers.find(button.which);
    if (found == m_controllers.end())
        return;
    // Buttons the engine has no name for become kButtonNone, which Press and Release both ignore.
    const ButtonEnum code = ButtonFromControllerButton(static_cast<SDL_GameControllerButton>(button.button));
    if (down) {
        m_input.SetDevice(found->second.device);
        Press(code, found->second.held);
    } else {
        Release(code, found->second.held);
    }
}

void SdlInputRouter::HandleControllerAxis(const SDL_ControllerAxisEvent& axis)
{
    const auto found = m_controllers.find(axis.which);
    const AxisEnum engineAxis = AxisFromControllerAxis(static_cast<SDL_GameControllerAxis>(axis.axis));
    if (found == m_controllers.end() || engineAxis == kAxisNone)
        return;
    const float value = ControllerAxisValue(axis.value);
    // Pads share one set of axes, so the latest event wins when two are in use. The value is
    // stored even below the threshold, or a stick could never return to rest.
    m_controllerAxes[engineAxis] = value;
    // A raw reading of 9000 gives about 0.27 and leaves the device alone; 10000 gives about 0.31
    // and switches to the pad. This keeps a drifting stick from taking over from the keyboard.
    if (std::fabs(value) > kControllerActiveThreshold)
        m_input.SetDevice(found->second.device);
}

// True means that the event type belongs to input, even when the event itself is dropped, such as
// a key repeat.
bool SdlInputRouter::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        // Repeats are skipped before SetDevice too, or a key left down would keep switching the
        // device back while the player uses a pad.
        if (event.key.repeat == 0) {
            m_input.SetDevice(kInputDeviceMouseAndKeyboard);
            Press(ButtonFromScancode(event.key.keysym.scancode), m_heldKeys);
        }
        return true;
    case SDL_KEYUP:
        Release(ButtonFromScancode(event.key.keysym.scancode), m_heldKeys);
        return true;
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches, marked with this id. The finger events
        // already carry them, so taking both would count a touch twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            m_input.SetDevice(kInputDeviceMouseAndKeyboard);
            MovePointer(event.motion.x, event.motion.y);
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            m_input.SetDevice(kInputDeviceMouseAndKeyboard);
            // The pointer moves first, so the press is injected with the position of the click
            // already in place.
            MovePointer(event.button.x, event.button.y);
            const ButtonEnum code = ButtonFromMouseButton(event.button.button);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                Press(code, m_heldKeys);
            else
                Release(code, m_heldKeys);
        }
        return true;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            const float y = event.wheel.preciseY;
            // Travel adds up over the frame: events of 1.0 and 0.5 inject 1.5. SDL reports flipped
            // scrolling with the opposite sign, which is turned back here.
            m_wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y;
            // Kept apart from the sum, since opposite steps in one frame can add up to 0.
            m_wheelMoved = true;
        }
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        HandleFinger(event.tfinger, event.type);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        AddController(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Here `which` is the instance id, whereas the added event above carries a device index.
        RemoveController(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandleControllerButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        HandleControllerAxis(event.caxis);
        return true;
    default:
        return false;
    }
}

// A finger on a device that has gone may never send its finger-up, and its touch would stay down
// for good.
void SdlInputRouter::CancelTouchesOfRemovedDevices()
{
    if (m_fingerDevices.empty())
        return;
    const std::vector<SDL_TouchID> devices = m_touchDevices();
    for (const auto& [finger, device] : m_fingerDevices) {
        if (std::find(devices.begin(), devices.end(), device) == devices.end()) {
            LogHandler::Log(LogChannel::kInput, LogHandler::kInfo, "Touch device removed: touches cancelled");
            // This empties the map being walked, so the return must follow at once. One missing
            // device cancels the touches of the others as well.
            CancelTouches();
            return;
        }
    }
}

void SdlInputRouter::InjectFrame(float dt)
{
    // Comes before the touches are handled, so those of a removed device don't act for one more
    // frame.
    CancelTouchesOfRemovedDevices();
    // exchange reads and clears the flag, so the check runs once per frame however many fingers
    // landed.
    if (std::exchange(m_touchesBegan, false))
        m_recogniser.CheckTwoTouchBegin();
    m_touchMapper.HandleTouch(m_recogniser, m_input, dt);
    // Repeats the held state each frame, in addition to the single press injected when the event
    // came.
    for (const ButtonEnum code : m_heldKeys)
        m_input.InjectDown(code, true);
    for (const auto& [id, controller] : m_controllers) {
        for (const ButtonEnum code : controller.held)
            m_input.InjectDown(code, true);
    }
    if (!m_controllers.empty()) {
        // The sticks hold their direction inputs only while injected every frame.
        for (const AxisEnum axis : kControllerAxes)
            m_input.InjectAxis(axis, m_controllerAxes[axis]);
    }
    // The frame after the wheel stops, it reads 0 again.
    if (m_wheelMoved || m_wheelInjected) {
        // After 1.5 of travel this frame injects 1.5, the next quiet frame injects 0, and then
        // nothing is sent until the wheel moves again.
        m_input.InjectAxis(kAxisMouseWheel, m_wheel);
        m_wheelInjected = std::exchange(m_wheelMoved, false);
        m_wheel = 0.0f;
    }
}

void SdlInputRouter::CancelTouches()
{
    // The finger map, the recogniser and the mapper's primary touch are reset together, so that
    // none refers to a finger the others have dropped.
    m_fingerDevices.clear();
    m_recogniser.CancelTouches();
    m_touchMapper.ForgetPrimary();
}

} // namespace vek
