/*
 * Feeds hand-made SDL events to SdlInputRouter and compares, frame by frame, the text a recording
 * injector keeps of what reaches the engine. Events are handled first and InjectFrame then turns
 * the collected state into presses, holds, releases and axis values, so each expected string
 * covers one frame. Further tests check the tables that map SDL scancodes, buttons, axes and
 * controller types to engine inputs, and a virtual controller takes the path through SDL's own
 * event queue.
 */
#include "../RecordingInjector.h"

#include "engine/runtime/input/InputDevice.h"
#include "platform/input/DesktopInputMap.h"
#include "platform/shell/PlatformScreen.h"
#include "platform/input/SdlInputRouter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Fills in the scancode and leaves the key symbol zero, so the tests identify a key by its
// physical position and not by the keyboard layout.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    return event;
}

// The position is in window points. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL
// synthesised from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.which = which;
    return event;
}

// Sets the fractional preciseY and leaves the whole-number y at 0, so a result of 2.5 can come
// only from the precise field.
SDL_Event Wheel(float y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

// x and y are fractions of the window from 0 to 1, unlike the points of the mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 0)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A window of 640x360 points over a drawable of 1280x720 pixels, whose view units are its pixels.
class SdlInputRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The screen set-up is global, so it also serves the routers that the table test builds
        // for itself.
        PlatformScreen::Init({1280, 720}, false);
        m_router.SetWindowSizes({1280, 720}, {640, 360});
    }

    // Each frame: its events, then the frame's injections; all that was injected, frame by frame.
    std::vector<std::string> Run(const std::vector<std::vector<SDL_Event>>& frames)
    {
        // Take is called once after every frame, which gives one string per inner list, and an
        // empty one for a frame that injected nothing.
        std::vector<std::string> injected;
        for (const std::vector<SDL_Event>& events : frames) {
            for (const SDL_Event& event : events)
                m_router.HandleEvent(event);
            m_router.InjectFrame(kDt);
            injected.push_back(m_injector.Take());
        }
        return injected;
    }

    // Declared before the router, which is constructed with it; members are destroyed in reverse,
    // so the injector also outlives the router.
    test::RecordingInjector m_injector;
    SdlInputRouter m_router{m_injector};
};

TEST_F(SdlInputRouterTest, EventsBecomeEngineInputFrameByFrame)
{
    struct Case
    {
        const char* name;
        // One inner list of events per frame, matched by one string in injected; an empty list is
        // a frame in which nothing arrives.
        std::vector<std::vector<SDL_Event>> frames;
        std::vector<std::string> injected;
        int32_t device;
    };
    // Mouse points are doubled to reach pixels: (100, 50) becomes (200, 100). A finger at 0.5, 0.5
    // lands at 640 and 360 - 1 = 359. Each mouse button event injects the pointer again, so two
    // releases in one frame give the axis pair twice. Wheel events of one frame add up, 1 + 1.5 =
    // 2.5, and a single 0 follows before the axis falls silent. A repeated key down yields only
    // the hold, not a second press.
    const std::vector<Case> cases = {
        {"a key is pressed, held while SDL repeats it, and released",
         {{Key(SDL_KEYDOWN, SDL_SCANCODE_A)},
          {Key(SDL_KEYDOWN, SDL_SCANCODE_A, 1)},
          {Key(SDL_KEYUP, SDL_SCANCODE_A)},
          {}},
         {"press 4, down 4", "down 4", "release 4", ""},
         kInputDeviceMouseAndKeyboard},
        {"a key without an engine name does nothing",
         {{Key(SDL_KEYDOWN, SDL_SCANCODE_F20)}, {Key(SDL_KEYUP, SDL_SCANCODE_F20)}},
         {"", ""},
         kInputDeviceMouseAndKeyboard},
        {"the mouse moves the pointer in view units with no button held",
         {{MouseMotion(100, 50)}, {}},
         {"axis 0 200, axis 1 100", ""},
         kInputDeviceMouseAndKeyboard},
        {"mouse buttons are inputs 101 and 102 at the pointer",
         {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)},
          {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20)},
          {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20),
           MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20)}},
         {"axis 0 20, axis 1 40, press 101, down 101", "axis 0 20, axis 1 40, press 102, down 101, down 102",
          "axis 0 20, axis 1 40, release 101, axis 0 20, axis 1 40, release 102"},
         kInputDeviceMouseAndKeyboard},
        {"mouse events SDL made from touches are dropped",
         {{MouseMotion(100, 50, SDL_TOUCH_MOUSEID),
           MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)}},
         {""},
         0},
        {"the wheel reads its notches for one frame, then 0",
         {{Wheel(1.0f), Wheel(1.5f)}, {}, {}},
         {"axis 3 2.5", "axis 3 0", ""},
         0},
        {"a finger is the primary touch at its pixel, one row up",
         {{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)}},
         {"axis 0 640, axis 1 359, down 101, press 101", "release 101"},
         kInputDeviceTouchscreen},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new injector and router for each case, so no held button, pointer or device carries
        // over from the case before.
        test::RecordingInjector injector;
        SdlInputRouter router(injector);
        router.SetWindowSizes({1280, 720}, {640, 360});
        std::vector<std::string> injected;
        for (const std::vector<SDL_Event>& events : test.frames) {
            for (const SDL_Event& event : events)
                router.HandleEvent(event);
            router.InjectFrame(kDt);
            injected.push_back(injector.Take());
        }
        EXPECT_EQ(injected, test.injected);
        EXPECT_EQ(injector.GetDevice(), test.device);
    }
}

TEST_F(SdlInputRouterTest, CancelledTouchesReleaseNothing)
{
    // 0.25 of 1280 is 320, and 0.25 of 720 is 180, less one row gives 179.
    const std::vector<std::string> down = Run({{Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f)}});
    EXPECT_EQ(down, std::vector<std::string>{"axis 0 320, axis 1 179, down 101, press 101"});
    // Cancelling forgets the finger, so the later finger up finds nothing to end. Without it the
    // same event would give "release 101", as in the table above.
    m_router.CancelTouches();
    EXPECT_EQ(Run({{Finger(SDL_FINGERUP, 1, 0.25f, 0.25f)}, {}}), (std::vector<std::string>{"", ""}));
}

TEST(SdlInputRouter, FingersOfATouchDeviceThatIsGoneAreCancelled)
{
    PlatformScreen::Init({1280, 720}, false);
    // The router asks for this list through a callback that captures it by reference, so clearing
    // it below unplugs the device as far as the router can tell.
    std::vector<SDL_TouchID> devices = {5};
    test::RecordingInjector injector;
    SdlInputRouter router(injector, [&devices] { return devices; });
    router.SetWindowSizes({1280, 720}, {640, 360});
    const auto frame = [&](std::vector<SDL_Event> events) {
        for (const SDL_Event& event : events)
            router.HandleEvent(event);
        router.InjectFrame(kDt);
        return injector.Take();
    };
    // Device 9 was never listed (events another program made up), so its finger stays.
    EXPECT_EQ(frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 5), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f, 9)}),
              "axis 0 640, axis 1 359, down 101, press 101");
    // Device 5 was listed before and is now gone, so finger 1 is cancelled: no release in the next
    // frame, and none when its late finger up arrives.
    devices.clear();
    EXPECT_EQ(frame({}), "");
    EXPECT_EQ(frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 5)}), "");
    // Finger 2 was still down and becomes the primary touch once it moves: 0.75 of 1280 is 960,
    // and 540 - 1 is 539. It gets its own press.
    EXPECT_EQ(frame({Finger(SDL_FINGERMOTION, 2, 0.75f, 0.75f, 9)}),
              "axis 0 960, axis 1 539, down 101, press 101");
}

TEST(DesktopInputMap, EveryEngineKeyHasAScancodeAndNamesFollowTheirKeys)
{
    // insert reports false for a name already present, so two scancodes leading to the same engine
    // key fail in the first loop.
    std::set<std::string> reached;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const ButtonEnum code = ButtonFromScancode(static_cast<SDL_Scancode>(scancode));
        if (code != kButtonNone) {
            EXPECT_TRUE(reached.insert(std::string(InputKeyFromId(code))).second) << InputKeyFromId(code);
        }
    }
    // Ids below kButtonMouseLeft are the keyboard keys. Together with the loop above this makes
    // the mapping one to one: none shared and none left out.
    for (int key = 0; key < kButtonMouseLeft; ++key)
        EXPECT_TRUE(reached.contains(std::string(InputKeyFromId(key)))) << InputKeyFromId(key);

    // Chosen at the ends of ranges, where an offset goes wrong: SDL puts 0 after 9 both in the
    // digit row and on the keypad, and F13 does not follow F12 directly. F16 is just past the last
    // named function key and gives an empty name.
    const std::pair<SDL_Scancode, const char*> samples[] = {
        {SDL_SCANCODE_A, "Key.A"},
        {SDL_SCANCODE_Z, "Key.Z"},
        {SDL_SCANCODE_1, "Key.1"},
        {SDL_SCANCODE_9, "Key.9"},
        {SDL_SCANCODE_0, "Key.0"},
        {SDL_SCANCODE_KP_1, "Key.Numpad1"},
        {SDL_SCANCODE_KP_0, "Key.Numpad0"},
        {SDL_SCANCODE_F12, "Key.F12"},
        {SDL_SCANCODE_F13, "Key.F13"},
        {SDL_SCANCODE_F15, "Key.F15"},
        {SDL_SCANCODE_LALT, "Key.LeftAlt"},
        {SDL_SCANCODE_UP, "Key.Up"},
        {SDL_SCANCODE_F16, ""},
        {SDL_SCANCODE_SEMICOLON, ""},
    };
    for (const auto& [scancode, name] : samples)
        EXPECT_EQ(InputKeyFromId(ButtonFromScancode(scancode)), name) << SDL_GetScancodeName(scancode);
}

TEST(DesktopInputMap, MouseAndControllerInputsAndAxisValues)
{
    const std::pair<ButtonEnum, const char*> buttons[] = {
        {ButtonFromMouseButton(SDL_BUTTON_LEFT), "Mouse.Left"},
        {ButtonFromMouseButton(SDL_BUTTON_MIDDLE), "Mouse.Middle"},
        {ButtonFromMouseButton(SDL_BUTTON_X2), "Mouse.Extra2"},
        {ButtonFromControllerButton(SDL_CONTROLLER_BUTTON_A), "Gamepad.A"},
        {ButtonFromControllerButton(SDL_CONTROLLER_BUTTON_START), "Gamepad.Start"},
        {ButtonFromControllerButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), "Gamepad.RightShoulder"},
        {ButtonFromControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "Gamepad.DpadRight"},
        {ButtonFromControllerButton(SDL_CONTROLLER_BUTTON_MISC1), ""},
    };
    for (const auto& [code, name] : buttons)
        EXPECT_EQ(InputKeyFromId(code), name);
    EXPECT_EQ(AxisFromControllerAxis(SDL_CONTROLLER_AXIS_LEFTY), kAxisGamepadAnalogueLeftY);
    EXPECT_EQ(AxisFromControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), kAxisGamepadTriggerRight);
    // The raw range is lopsided, yet both ends must give full deflection. Dividing -32768 by 32767
    // would give about -1.00003, which is too far off for this comparison.
    EXPECT_FLOAT_EQ(ControllerAxisValue(32767), 1.0f);
    EXPECT_FLOAT_EQ(ControllerAxisValue(-32768), -1.0f);
    EXPECT_FLOAT_EQ(ControllerAxisValue(0), 0.0f);
    EXPECT_EQ(DeviceFromControllerType(SDL_CONTROLLER_TYPE_PS4), kInputDeviceGamepadPlaystation);
    EXPECT_EQ(DeviceFromControllerType(SDL_CONTROLLER_TYPE_XBOXONE), kInputDeviceGamepadXbox);
    EXPECT_EQ(DeviceFromControllerType(SDL_CONTROLLER_TYPE_UNKNOWN), kInputDeviceGamepadGeneric);
}

// A virtual pad goes through SDL's controller layer as a real one would: hot-plugged, pressed, moved,
// unplugged.
TEST_F(SdlInputRouterTest, VirtualControllerIsPluggedPressedMovedAndUnplugged)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Changes made to a virtual joystick turn into events during an update, so the update has to
    // come before the queue is drained.
    const auto pump = [this] {
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            m_router.HandleEvent(event);
    };
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    // The attach call returns a device index, which is turned into an instance id here. SDL finds
    // a joystick by that id only while it is open, so a result also proves that the router opened
    // it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr) << "the router opened the pad when it was plugged in";

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    m_router.InjectFrame(kDt);
    // All six axes are reported, 4 to 9, including the five at rest; the raw 32767 on the left
    // stick arrives as 1.
    EXPECT_EQ(m_injector.Take(),
              "press 106, down 106, axis 4 1, axis 5 0, axis 6 0, axis 7 0, axis 8 0, axis 9 0");
    EXPECT_EQ(m_injector.GetDevice(), kInputDeviceGamepadGeneric);

    // Detached while the A button is still down, so the release below comes from the router
    // letting go and not from a button up set by the test.
    SDL_JoystickDetachVirtual(index);
    pump();
    m_router.InjectFrame(kDt);
    EXPECT_EQ(m_injector.Take(), "release 106") << "an unplugged pad lets go of what it held";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
} // namespace vek
