/*
 * Drives a Button through scripted pointer frames and checks what it consumes, when its callback
 * runs, and which sprite segment it shows. The ButtonTest fixture feeds each frame through
 * HandleInput and then Update, so time passes after that frame's input has been seen. The
 * ButtonStateTest cases attach a button to a generated sprite and read back its state number,
 * animation name or current frame. In that sprite the state number, the index into kStateSegments
 * and the frame number are the same, which lets one integer serve as the expected value.
 */
#include "engine/ui/widgets/Button.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"

#include "../../../support/CueRecorder.h"
#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// One frame of pointer input, then an update of dt seconds.
struct Frame
{
    float x, y;
    bool down, pressed, released, slide;
    float dt;
};

// Press and release arrive in the same frame with down already false, as when a touch is shorter
// than a frame.
constexpr Frame kTapInside{50, 20, false, true, true, false, 0.01f};
constexpr Frame kPressInside{50, 20, true, true, false, false, 0.01f};
constexpr Frame kHoldInside{50, 20, true, false, false, false, 0.01f};
constexpr Frame kHoldOutside{500, 20, true, false, false, false, 0.01f};
constexpr Frame kReleaseOutside{500, 20, false, false, true, false, 0.01f};
constexpr Frame kReleaseInside{50, 20, false, false, true, false, 0.01f};
constexpr Frame kSlideInside{50, 20, true, false, false, true, 0.01f};
// The long dt matters here: it carries a delayed press past its waiting time in the Update that
// follows this frame's input.
constexpr Frame kWaitInside{50, 20, true, false, false, false, 0.2f};

// A button covering 0..100 by 0..40, so (50, 20) is its centre and x = 500 is well outside.
class ButtonTest : public ::testing::Test
{
protected:
    ButtonTest()
    {
        button.SetScreenRect(fpRect(0.0f, 0.0f, 100.0f, 40.0f));
        button.callback = [this] { ++calls; };
    }

    // Whether each frame's input was consumed.
    std::vector<bool> Run(const std::vector<Frame>& frames)
    {
        std::vector<bool> consumed;
        for (const Frame& f : frames) {
            UserInput input;
            input.pointer.position = fpVector2(f.x, f.y);
            // Hover stays true even for positions outside, so the button has to decide from the
            // position whether it is hit.
            input.pointer.hover = true;
            input.pointer.down = f.down;
            input.pointer.pressed = f.pressed;
            input.pointer.released = f.released;
            input.pointer.slide = f.slide;
            // Input goes before Update. A delayed press that matures during this frame's Update
            // can therefore first be consumed in the next frame.
            consumed.push_back(button.HandleInput(input));
            UpdateInfo info;
            info.dt = f.dt;
            button.Update(info);
        }
        return consumed;
    }

    // The context keeps a pointer to the recorder and the button one to the context, so the three
    // must stay declared in this order to be destroyed in reverse.
    test::CueRecorder sounds;
    MenuComponents context{nullptr, nullptr, &sounds, nullptr, "click", ""};
    Button button{&context, nullptr, MenuItemDesc(), nullptr};
    int calls = 0;
};

TEST_F(ButtonTest, PointerTimelines)
{
    struct Case
    {
        const char* name;
        // With delayedPress set, a press has to survive some time without sliding before it counts
        // as held. In the last case the wait frame is still refused, its 0.2 s Update completes
        // the delay, and the next hold is consumed. A release before the delay ends still
        // activates.
        bool delayed;
        std::vector<Frame> frames;
        std::vector<bool> consumed;
        int calls;
        // The state after the last frame's Update. A one-frame tap still reads as pressed 0.01 s
        // later, while a release in a separate frame does not.
        bool pressedAfter;
    };
    const std::vector<Case> cases = {
        {"tap", false, {kTapInside}, {true}, 1, true},
        {"press, drag out, release outside", false, {kPressInside, kHoldOutside, kReleaseOutside},
         {true, true, false}, 0, false},
        {"press and release inside", false, {kPressInside, kHoldInside, kReleaseInside}, {true, true, true}, 1,
         false},
        {"delayed: quick release", true, {kPressInside, kReleaseInside}, {true, true}, 1, false},
        {"delayed: slide disarms", true, {kPressInside, kSlideInside, kReleaseInside}, {true, false, false}, 0,
         false},
        {"delayed: held long enough", true, {kPressInside, kWaitInside, kHoldInside}, {true, false, true}, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        button.delayedPress = c.delayed;
        EXPECT_EQ(Run(c.frames), c.consumed);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(button.IsPressed(), c.pressedAfter);
        // The cases share one button. A second with the pointer away lets a lingering press run
        // out, and Deselect undoes the selection an activation leaves behind.
        Run({{500, 500, false, false, false, false, 1.0f}});
        button.Deselect();
    }
}

TEST_F(ButtonTest, ATapActivatesOnceAndSelects)
{
    Run({kTapInside});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(button.IsSelected());
    // Comparing the whole list shows that activating and selecting in one tap give a single cue
    // between them.
    EXPECT_EQ(sounds.cues, std::vector<std::string>{"click"});
}

TEST_F(ButtonTest, TheTouchMarginIsHalfOpen)
{
    // The margin widens the hit area to -10..110 in x. The left edge at -10 counts as a hit, while
    // the right edge at 110 does not, so the count stays at 1.
    button.touchMargin = fpVector2(10.0f, 5.0f);
    Run({{-10.0f, 20.0f, false, true, true, false, 0.01f}});
    EXPECT_EQ(calls, 1);
    Run({{110.0f, 20.0f, false, true, true, false, 0.01f}});
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonTest, FrozenOptions)
{
    button.frozen = true;
    EXPECT_EQ(Run({kTapInside}), std::vector<bool>{false});
    EXPECT_FALSE(button.IsFocusable());

    // This option makes a frozen button focusable and lets a tap sound its cue, yet the callback
    // stays blocked until frozenCallbackAllowed is set too.
    button.frozenInputAllowed = true;
    EXPECT_TRUE(button.IsFocusable());
    Run({kTapInside});
    EXPECT_EQ(calls, 0);
    // One cue after two taps: the tap refused at the start made no sound.
    EXPECT_EQ(sounds.cues.size(), 1u);

    button.frozenCallbackAllowed = true;
    Run({kTapInside});
    EXPECT_EQ(calls, 1);
}

// A button sprite with every state segment, and one with none of the hover variants.
std::string ButtonSprite(bool hoverSegments)
{
    std::string text = R"(<SpriteSet><Sprite Name="button" Frames="13"><Shape Name="bounds" Rect="0,0,100,40"/>)";
    for (int i = 0; i < 13; ++i) {
        // Segment i covers just frame i. Leaving out a hover segment does not renumber the others.
        const std::string name = Button::kStateSegments[i];
        if (hoverSegments || name.find("hover") == std::string::npos)
            text += "<Animation Name=\"" + name + "\" Range=\"" + std::to_string(i) + "\"/>";
    }
    return text + "</Sprite></SpriteSet>";
}

TEST(ButtonStateTest, EachStateCombinationShowsItsSegment)
{
    const struct
    {
        bool frozen, feedback, toggled, selected, hover;
        // Expected states with and without hover segments. Toggled adds 4, selected 2 and hover 1,
        // so toggled and hovered gives 5. Feedback gives 8 whatever the rest says, and frozen
        // starts at 9 and ignores toggled and feedback: frozen and selected is 9 + 2 = 11. When
        // the hover segment is absent the state falls back by one, as from 5 to 4.
        int full, withoutHover;
    } cases[] = {
        {false, false, false, false, false, 0, 0},  {false, false, false, false, true, 1, 0},
        {false, false, false, true, false, 2, 2},   {false, false, false, true, true, 3, 2},
        {false, false, true, false, false, 4, 4},   {false, false, true, false, true, 5, 4},
        {false, false, true, true, false, 6, 6},    {false, false, true, true, true, 7, 6},
        {false, true, false, false, false, 8, 8},   {false, true, true, true, true, 8, 8},
        {true, false, false, false, false, 9, 9},   {true, false, false, false, true, 10, 9},
        {true, false, false, true, false, 11, 11},  {true, true, true, true, true, 12, 11},
    };
    for (const bool hoverSegments : {true, false}) {
        const test::LayoutTree tree(ButtonSprite(hoverSegments), "button");
        for (const auto& c : cases) {
            const int expected = hoverSegments ? c.full : c.withoutHover;
            SCOPED_TRACE(::testing::Message() << "expected " << expected << (hoverSegments ? "" : " without hover"));
            // A new button for each row keeps selection and feedback from leaking into the next;
            // the tree it points into outlives it.
            Button button(nullptr, nullptr, MenuItemDesc::Empty(), tree.root.get());
            button.SetScreenRect(fpRect(0.0f, 0.0f, 100.0f, 40.0f));
            button.frozen = c.frozen;
            // A frozen button refuses input by default, but the frozen rows need it to notice the
            // pointer.
            button.frozenInputAllowed = true;
            button.toggled = c.toggled;
            if (c.selected)
                button.Select();
            UserInput input;
            input.pointer.position = fpVector2(50.0f, 20.0f);
            input.pointer.hover = c.hover;
            button.HandleInput(input);
            // Activation comes before the Update that picks the segment, and the 0.01 s tick is
            // short enough for the feedback still to show.
            if (c.feedback)
                button.Activate();
            button.Update(test::Tick(0.01f));
            EXPECT_EQ(button.GetState(), expected);
            if (expected != 0) {
                EXPECT_EQ(button.GetAnimationName(), Button::kStateSegments[expected]);
            }
        }
    }
}

// State segments of one frame each on a timeline running at 30 frames a second: the node stays on the
// state's frame instead of running on into the frames of the next states.
TEST(ButtonStateTest, AStateOfOneFrameKeepsShowingItsFrame)
{
    const test::LayoutTree tree(ButtonSprite(true), "button");
    Button button(nullptr, nullptr, MenuItemDesc::Empty(), tree.root.get());
    const auto runOneSecond = [&button] {
        // Sixty ticks add up to one second, about 30 timeline frames. That is more than the
        // sprite's 13, so a node that kept playing would not stay on its state's frame.
        for (int i = 0; i < 60; ++i)
            button.Update(test::Tick(1.0f / 60.0f));
    };
    runOneSecond();
    EXPECT_EQ(tree.root->currentFrame, 0) << "idle";
    button.Select();
    runOneSecond();
    EXPECT_EQ(tree.root->currentFrame, 2) << "selected";
    button.Deselect();
    runOneSecond();
    EXPECT_EQ(tree.root->currentFrame, 0) << "idle again";
}

TEST(ButtonStateTest, KeyboardActivationShowsActiveForATenthOfASecond)
{
    const test::LayoutTree tree(ButtonSprite(true), "button");
    Button button(nullptr, nullptr, MenuItemDesc::Empty(), tree.root.get());
    button.Activate();
    // The ticks straddle the tenth of a second: 0.05 s is still active, and 0.05 + 0.06 = 0.11 s
    // is past it.
    button.Update(test::Tick(0.05f));
    EXPECT_EQ(button.GetAnimationName(), "active");
    button.Update(test::Tick(0.06f));
    EXPECT_EQ(button.GetAnimationName(), "idle");
}

} // namespace
} // namespace vek
