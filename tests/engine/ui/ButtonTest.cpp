/*
 * Feeds a button scripted pointer frames and checks which input it consumes, how often its
 * callback runs and whether it ends up pressed, selected or focusable. Each frame goes through
 * HandleInput first and Update second, so the time of a frame counts only for the input of the
 * next one. Sounds go to a recorder, whose cue list shows when the button gave feedback.
 */
#include "engine/ui/Button.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/runtime/UpdateInfo.h"
#include "engine/runtime/UserInput.h"
#include "engine/ui/MenuComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Keeps the names of the cues in the order they were played and makes no sound; the other calls do
// nothing.
class CueRecorder : public ISoundPlayer
{
public:
    SoundHandle Play(std::string_view cue, int32_t, const fpVector3&, float, float) override
    {
        // Copies the text, since a string_view does not keep its characters alive.
        cues.emplace_back(cue);
        return 0;
    }
    void Stop(SoundHandle) override {}
    void StopAll() override {}
    void SetPitch(SoundHandle, float) override {}
    void SetVolumeAndPosition(SoundHandle, const fpVector3&, float) override {}
    bool IsPlaying(SoundHandle) override { return false; }
    std::vector<std::string> cues;
};

// One frame of pointer input, then an update of dt seconds.
struct Frame
{
    float x, y;
    bool down, pressed, released, slide;
    float dt;
};

// Press and release fall into the same frame, so down is already false. The point (50, 20) is the
// centre of the 100 by 40 button, and x = 500 in the frames below lies far outside it.
constexpr Frame kTapInside{50, 20, false, true, true, false, 0.01f};
constexpr Frame kPressInside{50, 20, true, true, false, false, 0.01f};
constexpr Frame kHoldInside{50, 20, true, false, false, false, 0.01f};
constexpr Frame kHoldOutside{500, 20, true, false, false, false, 0.01f};
constexpr Frame kReleaseOutside{500, 20, false, false, true, false, 0.01f};
constexpr Frame kReleaseInside{50, 20, false, false, true, false, 0.01f};
constexpr Frame kSlideInside{50, 20, true, false, false, true, 0.01f};
// The long dt lets the press delay run out in this frame's Update.
constexpr Frame kWaitInside{50, 20, true, false, false, false, 0.2f};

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
            input.pointer.hover = true;
            input.pointer.down = f.down;
            input.pointer.pressed = f.pressed;
            input.pointer.released = f.released;
            input.pointer.slide = f.slide;
            consumed.push_back(button.HandleInput(input));
            UpdateInfo info;
            info.dt = f.dt;
            button.Update(info);
        }
        return consumed;
    }

    // The order of these members matters: the context points to the sounds and the button receives
    // the context, so each must be built before its user and destroyed after it.
    CueRecorder sounds;
    MenuComponents context{nullptr, nullptr, &sounds, nullptr, "click", ""};
    Button button{&context, nullptr, MenuItemDesc(), nullptr};
    int calls = 0;
};

TEST_F(ButtonTest, PointerTimelines)
{
    struct Case
    {
        const char* name;
        bool delayed;
        std::vector<Frame> frames;
        std::vector<bool> consumed;
        int calls;
        bool pressedAfter;
    };
    // A press that began inside keeps consuming input when dragged out, but releasing outside
    // neither consumes nor calls. With the delay, a quick release still activates, while a slide
    // ends the press. In the last case the 0.2 s are added only after that frame's input was
    // handled, so that frame is not consumed and the next one is.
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
        // All cases share one button. An idle second far outside lets a press that is still
        // showing end, and Deselect undoes the selection.
        Run({{500, 500, false, false, false, false, 1.0f}});
        button.Deselect();
    }
}

TEST_F(ButtonTest, ATapActivatesOnceAndSelects)
{
    Run({kTapInside});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(button.IsSelected());
    EXPECT_EQ(sounds.cues, std::vector<std::string>{"click"});
}

// A margin of 10 widens the x range from 0..100 to -10..110. The tap at -10 counts and the one at
// 110 does not, so the count stays at 1.
TEST_F(ButtonTest, TheTouchMarginIsHalfOpen)
{
    button.touchMargin = fpVector2(10.0f, 5.0f);
    Run({{-10.0f, 20.0f, false, true, true, false, 0.01f}});
    EXPECT_EQ(calls, 1);
    Run({{110.0f, 20.0f, false, true, true, false, 0.01f}});
    EXPECT_EQ(calls, 1);
}

// Frozen alone, the button ignores the tap and cannot take focus. Allowing input brings back focus
// and the click sound but not the callback, which needs the second flag as well.
TEST_F(ButtonTest, FrozenOptions)
{
    button.frozen = true;
    EXPECT_EQ(Run({kTapInside}), std::vector<bool>{false});
    EXPECT_FALSE(button.IsFocusable());

    button.frozenInputAllowed = true;
    EXPECT_TRUE(button.IsFocusable());
    Run({kTapInside});
    EXPECT_EQ(calls, 0);
    // One cue in total, so the first, ignored tap was silent.
    EXPECT_EQ(sounds.cues.size(), 1u);

    button.frozenCallbackAllowed = true;
    Run({kTapInside});
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace vek
