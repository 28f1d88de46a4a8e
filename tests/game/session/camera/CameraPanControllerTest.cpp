/*
 * Feeds CameraPanController made-up input one frame at a time and checks where the view ends up.
 * The battle cases read the focus point, offset and pan flags of a World; the space map cases read
 * a Camera2D position and a separate panned flag. In both, Run turns a Frame into a UserInput,
 * passes it to HandleInput and then calls Update with a fixed step, so expected distances can be
 * worked out by hand. Edge scrolling also depends on the input device given to System::OnInput and
 * on process-wide settings, which the fixtures prepare.
 */
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/input/UserInput.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/camera/Camera2D.h"
#include "game/session/camera/CameraPanController.h"
#include "game/world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vek {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// One frame's input: held camera actions (from touch when asked) and the pointer.
struct Frame
{
    // The cases fill these by name, and designated initialisers must follow the declaration order,
    // so moving a field breaks them.
    float right = 0.0f, left = 0.0f, up = 0.0f, down = 0.0f;
    bool touch = false;
    bool pointerDown = false, pressed = false, slide = false;
    fpVector2 pointer = {};
};

UserInput MakeInput(const Frame& frame, int32_t device = kInputDeviceTouchscreen)
{
    UserInput input;
    input.device = device;
    auto set = [&](const char* name, float value) {
        // An action at 0 is left alone, so it does not carry the down flag.
        if (value == 0.0f)
            return;
        ActionState& action = input.GetAction(name);
        action.value = value;
        // The pointer flag is what separates touch actions, which ease in, from keys, which act at
        // once.
        action.flags = kActionDown | (frame.touch ? kActionFromPointer : 0u);
    };
    set("camera_right", frame.right);
    set("camera_left", frame.left);
    set("camera_up", frame.up);
    set("camera_down", frame.down);
    input.pointer.position = frame.pointer;
    input.pointer.down = frame.pointerDown;
    input.pointer.pressed = frame.pressed;
    input.pointer.slide = frame.slide;
    return input;
}

class BattlePan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        System::OnInput(input); // a touch screen, so no edge scrolling
        controller.SetEnabled(true);
        // At 100 units a second a fully held key moves the focus 100 / 60, about 1.67 units, in a
        // frame.
        controller.SetPanSpeed(100.0f);
    }

    void Run(const Frame& frame)
    {
        input = MakeInput(frame);
        controller.HandleInput(input);
        controller.Update(kDt);
    }

    // Presses at the origin and holds the pointer at the given point for the frames.
    void Drag(fpVector2 to, int frames)
    {
        // The press frame leaves the pointer at its default (0, 0), the point the drag is measured
        // from. The pointer is still held when this returns.
        Run({.pointerDown = true, .pressed = true});
        for (int i = 0; i < frames; ++i)
            Run({.pointerDown = true, .pointer = to});
    }

    UserInput input;
    World world{nullptr};
    CameraPanController controller{world, nullptr};
};

TEST_F(BattlePan, ADragInsideTheRadiusOnlyShowsAnOffsetThatDecaysAfterRelease)
{
    // The 30 unit drag stays within the radius of 50. The view shifts against the pointer, so -30
    // gives an offset of +30 while the focus stays put.
    controller.SetResistance(50.0f);
    Drag({-30.0f, 0.0f}, 30);
    EXPECT_EQ(world.View.FocusPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(world.View.PanOffset.x, 30.0f);
    EXPECT_FALSE(world.View.Panned);

    for (int i = 0; i < 120; ++i)
        Run({});
    EXPECT_EQ(world.View.FocusPoint.x, 0.0f);
    // Compared exactly: within the 120 frames the decay has to arrive at zero, not merely come
    // close.
    EXPECT_EQ(world.View.PanOffset.x, 0.0f);
}

TEST_F(BattlePan, AStillDragBreaksThroughOnlyWithAPositiveDecrement)
{
    struct Case
    {
        float decrement;
        bool moves;
    };
    // The pointer rests at 30 inside a radius of 50 for 120 frames, two seconds. Each case has its
    // own World and controller, since a breakthrough changes the view for good.
    for (const Case& c : {Case{0.0f, false}, Case{50.0f, true}})
    {
        World fresh(nullptr);
        CameraPanController pan(fresh, nullptr);
        pan.SetEnabled(true);
        pan.SetResistance(50.0f);
        pan.SetResistanceDecrement(c.decrement);
        pan.HandleInput(MakeInput({.pointerDown = true, .pressed = true}));
        pan.Update(kDt);
        for (int i = 0; i < 120; ++i)
        {
            pan.HandleInput(MakeInput({.pointerDown = true, .pointer = {-30.0f, 0.0f}}));
            pan.Update(kDt);
        }
        EXPECT_EQ(fresh.View.FocusPoint.x != 0.0f, c.moves) << "decrement " << c.decrement;
        EXPECT_EQ(fresh.View.Panned, c.moves) << "decrement " << c.decrement;
    }
}

TEST_F(BattlePan, ADragBeyondTheRadiusMovesTheFocusByTheDelta)
{
    // One held frame is enough: the focus takes the whole pointer distance with its sign reversed,
    // without any scaling by pan speed or frame time.
    Drag({-40.0f, 10.0f}, 1);
    EXPECT_FLOAT_EQ(world.View.FocusPoint.x, 40.0f);
    EXPECT_FLOAT_EQ(world.View.FocusPoint.y, -10.0f);
    EXPECT_TRUE(controller.IsDragging());
    EXPECT_TRUE(world.View.Panned);
}

TEST_F(BattlePan, OppositeActionsCancel)
{
    Run({.right = 1.0f, .left = 1.0f, .up = 1.0f, .down = 1.0f});
    EXPECT_EQ(world.View.FocusPoint.x, 0.0f);
    EXPECT_EQ(world.View.FocusPoint.y, 0.0f);
    EXPECT_FALSE(world.View.Panned);
}

TEST_F(BattlePan, KeysMoveAtFullSpeedAtOnce)
{
    Run({.right = 1.0f});
    EXPECT_FLOAT_EQ(world.View.FocusPoint.x, 100.0f * kDt);
    EXPECT_TRUE(world.View.Panned);
    EXPECT_TRUE(world.View.PanLocked);
}

TEST_F(BattlePan, TouchActionsEaseInAndReverseFaster)
{
    // 0.9 of deflection reached at 6.8 axis units a second.
    Run({.right = 1.0f, .touch = true});
    // The axis grows from 0 to 6.8 / 60, about 0.113, in the first frame, which moves the focus by
    // 0.113 * 1.67, about 0.19 units.
    EXPECT_NEAR(world.View.FocusPoint.x, 6.8f * kDt * 100.0f * kDt, 1e-5f);

    // Reaching 0.9 takes 0.9 / 6.8, about 0.13 s or 8 frames, so 60 frames leave the axis settled.
    for (int i = 0; i < 60; ++i)
        Run({.right = 1.0f, .touch = true});
    const float before = world.View.FocusPoint.x;
    Run({.right = 1.0f, .touch = true});
    EXPECT_NEAR(world.View.FocusPoint.x - before, 0.9f * 100.0f * kDt, 1e-4f);

    // Reversing: the cosine is -1, so the rate is 3.5 times higher.
    Run({.left = 1.0f, .touch = true});
    // One frame takes off 6.8 * 3.5 / 60, about 0.40, leaving 0.50. The axis is still positive, so
    // the focus goes on to the right for this frame, only more slowly.
    const float smoothed = 0.9f - 6.8f * 3.5f * kDt;
    // The position in "before" was taken one frame earlier, so that frame's 0.9 * 100 * kDt is
    // subtracted as well.
    EXPECT_NEAR(world.View.FocusPoint.x - before - 0.9f * 100.0f * kDt, smoothed * 100.0f * kDt, 1e-4f);
}

TEST_F(BattlePan, AFlickKeepsMovingWithoutCountingAsPanning)
{
    Run({.pointerDown = true, .pressed = true});
    Run({.pointerDown = true, .slide = true, .pointer = {-20.0f, 0.0f}});
    Run({.pointer = {-20.0f, 0.0f}});
    // Taken after the release frame, so that movement in the next, empty frame can only come from
    // the flick.
    const float released = world.View.FocusPoint.x;
    Run({});
    EXPECT_GT(world.View.FocusPoint.x, released);
    EXPECT_FALSE(controller.IsPanning());
    EXPECT_FALSE(controller.IsDragging());
}

TEST_F(BattlePan, ResetEndsTheDragAndThePlayersPan)
{
    // Drag never releases the pointer, so it is Reset alone that ends the drag here.
    Drag({-40.0f, 0.0f}, 1);
    controller.Reset();
    EXPECT_FALSE(controller.IsDragging());
    EXPECT_FALSE(world.View.Panned);
    EXPECT_FALSE(world.View.PanLocked);
    Run({.right = 1.0f});
    EXPECT_TRUE(world.View.Panned) << "still enabled";
}

TEST_F(BattlePan, ADisabledControllerIgnoresThePointerButNotTheKeys)
{
    // Disabling shuts out only the pointer: the same 40 unit drag that moves an enabled controller
    // does nothing, while a held key still moves the focus.
    controller.SetEnabled(false);
    Drag({-40.0f, 0.0f}, 1);
    EXPECT_EQ(world.View.FocusPoint.x, 0.0f);
    Run({.right = 1.0f});
    EXPECT_GT(world.View.FocusPoint.x, 0.0f);
}

class SpacePan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        menu.MouseEdgeScrolling = true;
        menu.AxisSnapEnabled = true;
        camera.viewport = {0.0f, 0.0f, 800.0f, 600.0f};
        controller = CameraPanController::ForSpaceMap(camera, panned, &menu);
        controller->SetEnabled(true);
        // At 60 units a second and 60 frames a second, full deflection moves the camera one unit a
        // frame, so distances equal axis values.
        controller->SetPanSpeed(60.0f);
    }

    void Run(const Frame& frame, int32_t device = kInputDeviceMouseAndKeyboard)
    {
        UserInput input = MakeInput(frame, device);
        // Edge scrolling looks at the device reported here, so it is set before the controller
        // sees the frame.
        System::OnInput(input);
        controller->HandleInput(input);
        controller->Update(kDt);
    }

    // The controller is created with the menu, camera and flag, and being declared last it is
    // destroyed before them.
    MenuDefinition menu;
    Camera2D camera;
    bool panned = false;
    std::unique_ptr<CameraPanController> controller;
};

TEST_F(SpacePan, AxisSnapDampsTheMinorAxis)
{
    struct Case
    {
        float x, y;
        float movedX, movedY;
    };
    // Keys move at once, so the frame's motion is the snapped axis itself.
    const float e = 1.0f - 0.2f / 0.3f;
    // Here e is 1 - 0.2 / 0.3 = 1/3. The minor 0.2 beside 0.9 is scaled by 2/3 twice, to about
    // 0.089; with both axes at 0.2 each is scaled once, to about 0.133. Equal axes of 0.5 pass
    // unchanged.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 0.0f},
        {0.9f, 0.2f, 0.9f, 0.2f * (1.0f - e) * (1.0f - e)},
        {0.5f, 0.5f, 0.5f, 0.5f},
        {0.2f, 0.2f, 0.2f * (1.0f - e), 0.2f * (1.0f - e)},
    };
    for (const Case& c : cases)
    {
        // Movement adds up in the camera, so each case starts again from the origin.
        camera.position = {};
        Run({.right = c.x, .down = c.y}, kInputDeviceGamepadGeneric);
        EXPECT_NEAR(camera.position.x, c.movedX * 60.0f * kDt, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(camera.position.y, c.movedY * 60.0f * kDt, 1e-5f) << c.x << "," << c.y;
    }
}

TEST_F(SpacePan, WithoutTheKeepInsideSettingTheEdgeDoesNothing)
{
    // Without "Screen.KeepMouseInsideWindowed" the edge does nothing.
    Run({.pointer = {1.0f, 300.0f}});
    // This is the same small move at the left edge that starts scrolling in the EdgePan cases, so
    // only the setting differs.
    Run({.pointer = {0.5f, 300.0f}});
    EXPECT_EQ(camera.position.x, 0.0f);
}

TEST_F(SpacePan, ATouchScreenNeverEdgeScrolls)
{
    Run({.pointer = {1.0f, 300.0f}}, kInputDeviceTouchscreen);
    Run({.pointer = {0.5f, 300.0f}}, kInputDeviceTouchscreen);
    EXPECT_EQ(camera.position.x, 0.0f);
    EXPECT_FALSE(panned);
}

class EdgePan : public SpacePan
{
protected:
    void SetUp() override
    {
        // The settings are registered before the controller is built, both as false. Turning the
        // keep-inside setting on afterwards means that the controller has to notice a change made
        // during its life.
        SettingsHandler& settings = SettingsHandler::Create();
        for (const char* key : {"Screen.Fullscreen", "Screen.KeepMouseInsideWindowed"})
            settings.Register(key, "", Variant(false), SettingsHandler::kTemporary, SettingsHandler::kInternal);
        SpacePan::SetUp();
        settings.Set("Screen.KeepMouseInsideWindowed", Variant(true));
    }

    void TearDown() override
    {
        // The controller goes first, so that it does not outlive the settings it depends on.
        controller.reset();
        SettingsHandler::Destroy();
    }
};

TEST_F(EdgePan, StartsAfterAFirstMoveThenKeepsGoingAtTheEdge)
{
    // The first frame gives only a position to compare with, and the second does not move. The
    // step from 1.0 to 0.5 starts the scroll, which then goes on without further movement.
    Run({.pointer = {1.0f, 300.0f}});
    Run({.pointer = {1.0f, 300.0f}});
    EXPECT_EQ(camera.position.x, 0.0f) << "the mouse has not moved yet";

    Run({.pointer = {0.5f, 300.0f}});
    const float first = camera.position.x;
    EXPECT_LT(first, 0.0f);
    EXPECT_TRUE(panned);
    Run({.pointer = {0.5f, 300.0f}});
    EXPECT_LT(camera.position.x, first) << "resting at the edge";
}

TEST_F(EdgePan, AMouseAwayFromTheEdgesDoesNotScroll)
{
    // The mouse does move here, by one unit, but in the middle of the 800 wide viewport, so moving
    // alone is not enough.
    Run({.pointer = {400.0f, 300.0f}});
    Run({.pointer = {401.0f, 300.0f}});
    EXPECT_EQ(camera.position.x, 0.0f);
}

TEST_F(EdgePan, TheKeepInsideFlagFollowsTheWindowMode)
{
    // The windowed keep-inside setting stays on from SetUp; switching to full screen is enough to
    // stop the scroll.
    SettingsHandler::Instance()->Set("Screen.Fullscreen", Variant(true));
    Run({.pointer = {1.0f, 300.0f}});
    Run({.pointer = {0.5f, 300.0f}});
    EXPECT_EQ(camera.position.x, 0.0f) << "no keep-inside flag for full screen";
}

} // namespace
} // namespace vek
