/*
 * Checks how injected presses, releases and axis values become action flags, values and pointer
 * gestures. Most tests register three contexts, activate some of them as a stack and run single
 * frames: inject the raw input, call Update, and look at the copy of the user input that the input
 * event delivered. The handler keeps its state between frames, so the scripted tables have to run
 * in order. The consume and pointer tests skip the handler and fill a UserInput directly.
 */
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/input/InputContext.h"

#include "../../../support/LogCapture.h"
#include "../InputFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

// This mask removes the availability bit, which depends on the device and not on the injected
// input, so that the other flags can be compared exactly.
constexpr uint32_t kNotAvailable = ~static_cast<uint32_t>(kActionAvailable);

class InputHandlerTest : public test::InputBundleTest
{
protected:
    void WriteExtraPresets() override
    {
        // With these curves a value is rescaled linearly from the dead zone to 1. In "game", 0.5
        // becomes (0.5 - 0.1) / (1 - 0.1) = 0.4 / 0.9.
        m_temp.Write("Bundle/Config/default_game.cfg", "mouse_left = Mouse.Left\n"
                                                       "fire = Key.Space\n"
                                                       "pad_fire = Gamepad.RightShoulder\n"
                                                       "move_left = Gamepad.LeftStickLeft\n"
                                                       "move_right = Gamepad.LeftStickRight\n"
                                                       "shared = Key.Return\n"
                                                       "Sensitivity:Gamepad.AnalogueLeftX = 0.1, 0\n");
        m_temp.Write("Bundle/Config/default_menu.cfg", "shared_menu = Key.Return\n"
                                                       "menu_left = Gamepad.LeftStickLeft\n"
                                                       "Sensitivity:Gamepad.AnalogueLeftX = 0.5, 0\n");
        m_temp.Write("Bundle/Config/default_plain.cfg", "plain_left = Gamepad.LeftStickLeft\n");
    }

    // Registers the contexts "game", "menu" and "plain" and activates the given ones, bottom first.
    std::unique_ptr<InputHandler> MakeHandler(const std::vector<std::string>& active)
    {
        auto handler = std::make_unique<InputHandler>();
        for (const char* name : {"game", "menu", "plain"}) {
            auto context = std::make_shared<InputContext>(name, std::string(name) + ".cfg");
            context->Load();
            handler->AddContext(context);
        }
        // The last name ends up on top of the stack, and a name may occur more than once.
        for (const std::string& name : active)
            handler->ActivateContext(name);
        return handler;
    }

    // Runs one frame and returns the actions as the input event saw them.
    static UserInput RunFrame(InputHandler& handler, const std::function<void(InputHandler&)>& inject,
                              float dt = 1.0f / 60.0f)
    {
        // The copy has to be made inside the event, because the handler clears flags and values of
        // the actions before Update returns.
        UserInput seen;
        const ConnectionHandle connection =
            handler.GetInputEvent().Connect([&seen](UserInput& input) { seen = input; });
        // Injection comes before Update, which turns everything reported since the last frame into
        // action states.
        if (inject)
            inject(handler);
        handler.Update(dt);
        return seen;
    }
};

ButtonEnum Key(const char* name)
{
    return InputKeyFromName(name);
}

TEST_F(InputHandlerTest, ScriptedFramesGiveTheExactFlagsAndValues)
{
    struct State
    {
        uint32_t flags;
        float value;
    };
    // Each row builds on the state left by the one before: a hold needs the press, and a release
    // needs the hold. Moving or dropping a row changes what the following ones should give.
    const struct
    {
        const char* what;
        // A held button must be reported again in each frame. The handler is not left to assume
        // that it stays down.
        std::function<void(InputHandler&)> inject;
        std::map<std::string, State> expected; // watched actions not listed are clear
        bool tap;
    } frames[] = {
        {"press", [](InputHandler& h) { h.InjectPress(Key("Key.Space")); }, {{"fire", {0x4b, 1.0f}}}, false},
        {"hold",
         [](InputHandler& h) { h.InjectDown(Key("Key.Space"), true); },
         {{"fire", {0x41, 1.0f}}},
         false},
        {"hold and release",
         [](InputHandler& h) {
             h.InjectDown(Key("Key.Space"), true);
             h.InjectRelease(Key("Key.Space"));
         },
         {{"fire", {0x45, 1.0f}}},
         false},
        {"idle", [](InputHandler& h) { h.InjectDown(Key("Key.Space"), false); }, {}, false},
        {"quick tap",
         [](InputHandler& h) {
             h.InjectAxis(kAxisMouseX, 40.0f);
             h.InjectAxis(kAxisMouseY, 30.0f);
             h.InjectPress(kButtonMouseLeft);
             h.InjectRelease(kButtonMouseLeft);
         },
         {{"mouse_left", {0x4f, 1.0f}}},
         true},
        {"stick pushed",
         [](InputHandler& h) { h.InjectAxis(kAxisGamepadAnalogueLeftX, -0.5f); },
         {{"move_left", {0x0b, 0.4f / 0.9f}}},
         false},
        {"stick held",
         [](InputHandler& h) { h.InjectAxis(kAxisGamepadAnalogueLeftX, -0.6f); },
         {{"move_left", {0x01, 0.5f / 0.9f}}},
         false},
        {"stick back under the threshold",
         [](InputHandler& h) { h.InjectAxis(kAxisGamepadAnalogueLeftX, -0.2f); },
         {{"move_left", {0x04, 0.1f / 0.9f}}},
         false},
        {"stick flipped",
         [](InputHandler& h) { h.InjectAxis(kAxisGamepadAnalogueLeftX, 0.9f); },
         {{"move_right", {0x0b, 0.8f / 0.9f}}},
         false},
        {"stick no longer reported", nullptr, {{"move_right", {0x04, 0.0f}}}, false},
    };

    const auto handler = MakeHandler({"game"});
    for (const auto& frame : frames) {
        const UserInput seen = RunFrame(*handler, frame.inject);
        for (const char* action : {"fire", "mouse_left", "move_left", "move_right"}) {
            // An action without an entry in the row must be clear, so each row also proves that
            // the input did not leak into other actions.
            const auto found = frame.expected.find(action);
            const State expected = found == frame.expected.end() ? State{0, 0.0f} : found->second;
            // Gamepad actions are not available on the touch screen, so their state appears on first use.
            const ActionState* state = seen.FindAction(action);
            EXPECT_EQ(state ? state->flags & kNotAvailable : 0u, expected.flags)
                << frame.what << ": " << action;
            // The value of a direction is positive on either side: -0.5 on the stick gives
            // move_left 0.4 / 0.9. At -0.2 the action is released but still carries the remaining
            // 0.1 / 0.9.
            EXPECT_NEAR(state ? state->value : 0.0f, expected.value, 1e-6) << frame.what << ": " << action;
        }
        EXPECT_EQ(seen.pointer.tap, frame.tap) << frame.what;
    }

    // Between frames the actions are cleared, but the axes are not: the last reported stick value
    // of 0.9 remains, shaped to 0.8 / 0.9, although the final frame reported nothing.
    const UserInput& after = handler->GetUserInput();
    after.ForEachAction([](const ActionState& state) {
        EXPECT_EQ(state.flags & kNotAvailable, 0u) << state.name;
        EXPECT_EQ(state.value, 0.0f) << state.name;
    });
    EXPECT_NEAR(after.axes[kAxisGamepadAnalogueLeftX], 0.8f / 0.9f, 1e-6) << "axes keep their last value";
    EXPECT_EQ(after.axes[kAxisMouseX], 40.0f);
    EXPECT_FALSE(after.IsDown("nothing"));
    EXPECT_EQ(after.FindAction("nothing"), nullptr) << "queries create no action";
}

TEST_F(InputHandlerTest, HeldInputRepeatsOnThePressThenAfterFourTenthsThenEverySeventyMilliseconds)
{
    // Frame times summed from the press frame on reach 0.4 s in frame 12, then 0.47, 0.54... in every
    // second frame.
    const std::set<int> expected = {0, 12, 14, 16, 18, 20};
    const auto handler = MakeHandler({"game"});
    std::set<int> repeats;
    for (int frame = 0; frame < 22; ++frame) {
        const UserInput seen = RunFrame(
            *handler,
            [frame](InputHandler& h) {
                // The press is injected once, while the down state is reported in each frame, the
                // first one included. Without it the hold would end and the repeats would stop.
                if (frame == 0)
                    h.InjectPress(Key("Key.Space"));
                h.InjectDown(Key("Key.Space"), true);
            },
            0.033f);
        // An ASSERT stops the loop at the first frame in which the hold breaks, as later repeats
        // would mean nothing.
        ASSERT_TRUE(seen.IsDown("fire")) << frame;
        if (seen.IsRepeat("fire"))
            repeats.insert(frame);
    }
    EXPECT_EQ(repeats, expected);
}

TEST_F(InputHandlerTest, ConsumingClearsEveryTriggerFlagWhateverItTests)
{
    // The result only tells whether the tested flag was set. The clearing happens either way:
    // asking for "pressed" on a held action returns false and still takes its down flag.
    const struct
    {
        const char* what;
        uint32_t flags;
        std::function<bool(UserInput&)> consume;
        bool result;
    } cases[] = {
        {"pressed of a held action", kActionDown, [](UserInput& in) { return in.ConsumePressed("a"); },
         false},
        {"pressed of a pressed action", kActionDown | kActionPressed,
         [](UserInput& in) { return in.ConsumePressed("a"); }, true},
        {"down", kActionDown | kActionRepeat, [](UserInput& in) { return in.ConsumeDown("a"); }, true},
        {"released", kActionReleased, [](UserInput& in) { return in.ConsumeReleased("a"); }, true},
        {"repeat of a released action", kActionReleased, [](UserInput& in) { return in.ConsumeRepeat("a"); },
         false},
        {"repeat", kActionRepeat, [](UserInput& in) { return in.ConsumeRepeat("a"); }, true},
    };
    for (const auto& c : cases) {
        UserInput input;
        // These two flags describe where the action comes from and whether it can be used. They
        // are no triggers and must survive.
        input.GetAction("a").flags = c.flags | kActionFromPointer | kActionAvailable;
        EXPECT_EQ(c.consume(input), c.result) << c.what;
        EXPECT_EQ(input.GetAction("a").flags, kActionFromPointer | kActionAvailable) << c.what;
    }

    UserInput input;
    EXPECT_FALSE(input.ConsumePressed("never_set"));
    EXPECT_EQ(input.FindAction("never_set"), nullptr) << "consuming an unknown action creates nothing";
    input.GetAction("b").flags = kActionPressed;
    // The pointer has flags of its own beside the actions, so ConsumeAll has to clear its pressed
    // and tap as well.
    input.pointer.pressed = input.pointer.tap = input.pointer.down = true;
    EXPECT_FALSE(input.NothingPressed());
    input.ConsumeAll();
    EXPECT_TRUE(input.NothingPressed());
    EXPECT_FALSE(input.pointer.pressed || input.pointer.tap);
    EXPECT_TRUE(input.pointer.down) << "ConsumeAll leaves the pointer's down flag";
}

TEST_F(InputHandlerTest, OnlyTheTopMostContextThatBindsACodeReacts)
{
    // The same context is active twice, below and above the menu, so that deactivating it can be
    // seen to remove one occurrence and not both.
    const auto handler = MakeHandler({"game", "menu", "game"});
    std::vector<ButtonEnum> buttons;
    const ConnectionHandle connection =
        handler->GetButtonEvent().Connect([&buttons](ButtonEnum code) { buttons.push_back(code); });
    const auto pressReturn = [](InputHandler& h) { h.InjectPress(Key("Key.Return")); };

    UserInput seen = RunFrame(*handler, pressReturn);
    EXPECT_TRUE(seen.IsPressed("shared")) << "the top context is game";
    EXPECT_FALSE(seen.IsPressed("shared_menu"));

    // This leaves game below menu, so the menu now gets the key they both bind.
    handler->DeactivateContext("game"); // the top-most one only
    seen = RunFrame(*handler, pressReturn);
    EXPECT_TRUE(seen.IsPressed("shared_menu"));
    EXPECT_FALSE(seen.IsPressed("shared"));

    handler->DeactivateContext("menu");
    handler->DeactivateContext("plain"); // not active: nothing happens
    seen = RunFrame(*handler, pressReturn);
    EXPECT_TRUE(seen.IsPressed("shared"));

    seen = RunFrame(*handler, [](InputHandler& h) { h.InjectPress(Key("Key.F1")); });
    EXPECT_TRUE(seen.NothingPressed());
    // The three presses of Return count once each, whichever context took them, and F1 is
    // announced although no active context binds it.
    EXPECT_EQ(buttons, (std::vector<ButtonEnum>{Key("Key.Return"), Key("Key.Return"), Key("Key.Return"),
                                                Key("Key.F1")}))
        << "every press is announced, bound or not";
}

TEST_F(InputHandlerTest, AxisValuesAreShapedByTheFirstContextWhoseDeadZoneTheyReach)
{
    // The stack is searched from the top. With menu above game, 0.75 passes the menu's 0.5 and
    // becomes 0.25 / 0.5 = 0.5, while -0.35 falls through to game and becomes -0.25 / 0.9. That is
    // too weak to press a direction, but the -0.36 / 0.9 of the next row is enough. A context
    // without a curve, like plain, takes the value unchanged.
    const struct
    {
        std::vector<std::string> active;
        float value;
        bool accepted;
        float axis;
        const char* directionAction; // pressed in that frame, or null
    } cases[] = {
        {{"game", "menu"}, 0.75f, true, 0.5f, nullptr},
        {{"game", "menu"}, -0.75f, true, -0.5f, "menu_left"},
        {{"game", "menu"}, -0.35f, true, -0.25f / 0.9f, nullptr},
        {{"game", "menu"}, -0.46f, true, -0.36f / 0.9f, "move_left"},
        {{"game", "menu"}, 0.05f, false, 0.0f, nullptr},
        {{"plain", "menu"}, -0.4f, true, -0.4f, "plain_left"},
        {{"menu"}, -0.4f, false, 0.0f, nullptr},
        {{"plain"}, -0.2f, true, -0.2f, nullptr},
        {{}, -0.9f, false, 0.7f, nullptr},
    };
    for (const auto& c : cases) {
        const auto handler = MakeHandler(c.active);
        // The seed tells two kinds of refusal apart: inside the dead zones of the active contexts
        // the axis is set to 0, but with no active context it is not touched and keeps 0.7.
        handler->GetUserInput().axes[kAxisGamepadAnalogueLeftX] = 0.7f;
        bool accepted = false;
        const UserInput seen = RunFrame(
            *handler, [&](InputHandler& h) { accepted = h.InjectAxis(kAxisGamepadAnalogueLeftX, c.value); });
        const std::string what =
            std::to_string(c.active.size()) + " contexts, value " + std::to_string(c.value);
        EXPECT_EQ(accepted, c.accepted) << what;
        EXPECT_NEAR(seen.axes[kAxisGamepadAnalogueLeftX], c.axis, 1e-6) << what;
        for (const char* action : {"menu_left", "move_left", "plain_left"}) {
            // The null test has to come first, because building a std::string from a null pointer
            // is undefined.
            const bool expected = c.directionAction && std::string(c.directionAction) == action;
            EXPECT_EQ(seen.IsPressed(action), expected) << what << ": " << action;
        }
    }
}

TEST_F(InputHandlerTest, AStickDirectionIsReleasedOnTheActionsItPressed)
{
    // "menu" on top needs 0.5 to take the stick; below that "game" does, and its action must be the one
    // released, also when the stick moves on into the menu's range while held.
    const struct
    {
        const char* what;
        std::vector<float> values; // one frame each; NaN reports nothing
        // Both lists are indexed by frame, so they need as many sets as there are values.
        std::vector<std::set<std::string>> pressed;
        std::vector<std::set<std::string>> released;
    } cases[] = {
        {"lower context's hold ends",
         {-0.46f, -0.46f, NAN},
         {{"move_left"}, {}, {}},
         {{}, {}, {"move_left"}}},
        {"hold passes to the top context",
         {-0.46f, -0.75f, NAN},
         {{"move_left"}, {"menu_left"}, {}},
         {{}, {"move_left"}, {"menu_left"}}},
    };
    for (const auto& c : cases) {
        const auto handler = MakeHandler({"game", "menu"});
        for (size_t frame = 0; frame < c.values.size(); ++frame) {
            const float value = c.values[frame];
            const UserInput seen = RunFrame(*handler, [value](InputHandler& h) {
                // Skipping the call differs from injecting 0: the stick is not reported at all in
                // this frame, and the held direction must still be released.
                if (!std::isnan(value))
                    h.InjectAxis(kAxisGamepadAnalogueLeftX, value);
            });
            for (const char* action : {"menu_left", "move_left"}) {
                EXPECT_EQ(seen.IsPressed(action), c.pressed[frame].contains(action))
                    << c.what << ", frame " << frame << ": " << action;
                EXPECT_EQ(seen.IsReleased(action), c.released[frame].contains(action))
                    << c.what << ", frame " << frame << ": " << action;
            }
        }
    }
}

TEST_F(InputHandlerTest, AvailabilityFollowsTheDeviceClassWhenContextsChange)
{
    const auto handler = MakeHandler({"game"});
    // An action that has no state yet counts as not available.
    const auto available = [&handler](const char* action) {
        const ActionState* state = handler->GetUserInput().FindAction(action);
        return state && (state->flags & kActionAvailable) != 0;
    };
    RunFrame(*handler, nullptr);
    EXPECT_TRUE(available("fire"));
    EXPECT_TRUE(available("mouse_left"));
    EXPECT_FALSE(available("pad_fire"));

    // Only the device field changes here, while the contexts stay as they were, so the flags from
    // the frame before remain.
    handler->GetUserInput().device = kInputDeviceGamepadXbox;
    RunFrame(*handler, nullptr);
    EXPECT_TRUE(available("fire")) << "a device change alone re-evaluates nothing";

    // The new binding marks the context as changed, and the next Update works out the availability
    // again for its other actions too: fire is bound to a key only and loses it, while move_left
    // gains it.
    handler->GetContext("game")->AddBinding("pad_fire", "Gamepad.X");
    RunFrame(*handler, nullptr);
    EXPECT_FALSE(available("fire"));
    EXPECT_TRUE(available("pad_fire"));
    EXPECT_TRUE(available("move_left"));
    EXPECT_FALSE(available("shared_menu")) << "only active contexts count";
}

TEST_F(InputHandlerTest, ActivatingAnUnregisteredContextIsLoggedAndIgnored)
{
    // The capture has to exist before the call whose message it should catch.
    test::LogCapture log(LogChannel::kInput);
    const auto handler = MakeHandler({"game"});
    handler->ActivateContext("nope");
    EXPECT_TRUE(log.Has({"nope", "not registered"}));
    EXPECT_EQ(handler->GetContext("nope"), nullptr);

    const UserInput seen = RunFrame(*handler, [](InputHandler& h) { h.InjectPress(Key("Key.Return")); });
    EXPECT_TRUE(seen.IsPressed("shared")) << "game is still the top context";
}

TEST(PointerState, RecognisesTapsDoubleTapsSlidesAndDrags)
{
    // Rows run in order on one pointer. The first release is 3 units and 0.1 s from its press, so
    // it is a tap, and the next press, about 2 units and 0.1 s later, is a double tap. A move of
    // 25 units starts a slide, which lasts when the pointer comes back and keeps a drag from
    // starting. The last release comes 0.71 s after its press, beyond the 2/3 s limit, so it is no
    // tap.
    const struct
    {
        const char* what;
        float dt;
        fpVector2 position;
        uint32_t mouseLeft;
        float hover;
        bool tap, doubleTap, slide, drag, active;
    } frames[] = {
        {"press", 0.0f, {100, 100}, kActionDown | kActionPressed, 0, false, false, false, false, true},
        {"held still past 1/30 s", 0.05f, {102, 100}, kActionDown, 0, false, false, false, true, true},
        {"released near the press", 0.05f, {103, 100}, kActionReleased, 0, true, false, false, false, true},
        {"pressed again near the tap",
         0.1f,
         {105, 101},
         kActionDown | kActionPressed,
         0,
         false,
         true,
         false,
         false,
         true},
        {"moved beyond the slide distance",
         0.05f,
         {130, 101},
         kActionDown,
         0,
         false,
         false,
         true,
         false,
         true},
        {"back near the press", 0.05f, {106, 101}, kActionDown, 0, false, false, true, false, true},
        {"released far from the press",
         0.05f,
         {130, 101},
         kActionReleased,
         0,
         false,
         false,
         false,
         false,
         true},
        {"hovering while moving", 0.05f, {140, 101}, 0, 1, false, false, false, false, true},
        {"hovering still", 0.05f, {140, 101}, 0, 1, false, false, false, false, false},
        {"long press", 0.05f, {50, 50}, kActionDown | kActionPressed, 0, false, false, false, false, true},
        {"held", 0.7f, {50, 50}, kActionDown, 0, false, false, false, true, true},
        {"released too late for a tap",
         0.01f,
         {50, 50},
         kActionReleased,
         0,
         false,
         false,
         false,
         false,
         true},
    };
    const FrameworkConstants gestures; // 10 and 20 units, 2/3 s and 2/3 s
    UserInput input;
    PointerState& pointer = input.pointer;
    for (const auto& frame : frames) {
        // The pointer takes its position and hover state from the axes and its button from the
        // mouse_left action, so they are set before Update reads them.
        input.axes[kAxisMouseX] = frame.position.x;
        input.axes[kAxisMouseY] = frame.position.y;
        input.axes[kAxisMouseHover] = frame.hover;
        input.GetAction("mouse_left").flags = frame.mouseLeft;
        // The frame's time is added before the gestures are judged, so the second row already
        // counts 0.05 s since the press and passes 1/30 s.
        pointer.AdvanceTime(frame.dt);
        pointer.Update(input, gestures);
        EXPECT_EQ(pointer.tap, frame.tap) << frame.what;
        EXPECT_EQ(pointer.doubleTap, frame.doubleTap) << frame.what;
        EXPECT_EQ(pointer.slide, frame.slide) << frame.what;
        EXPECT_EQ(pointer.drag, frame.drag) << frame.what;
        EXPECT_EQ(pointer.active, frame.active) << frame.what;
    }
    EXPECT_EQ(pointer.pressPosition, fpVector2(50, 50));
    // Neither the press of the double tap nor the two later releases moved this position, because
    // only the first release was a tap.
    EXPECT_EQ(pointer.lastTapPosition, fpVector2(103, 100));
}

TEST(PointerState, ANewPointersFirstPressIsNoDoubleTap)
{
    const FrameworkConstants gestures;
    UserInput input;
    input.GetAction("mouse_left").flags = kActionDown | kActionPressed;
    // The point (3, 4) is 5 units from the origin, and 0.1 s has passed, both within the gesture
    // limits. A tap position and time that merely start at zero would therefore pass for a real
    // earlier tap.
    input.axes[kAxisMouseX] = 3.0f;
    input.axes[kAxisMouseY] = 4.0f;
    input.pointer.AdvanceTime(0.1f);
    input.pointer.Update(input, gestures);
    EXPECT_TRUE(input.pointer.pressed);
    EXPECT_FALSE(input.pointer.doubleTap) << "near the origin, right after the start, with no tap before";
}

} // namespace
} // namespace vek
