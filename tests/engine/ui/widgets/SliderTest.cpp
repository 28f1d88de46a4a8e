/*
 * Drives sliders with made-up key and pointer input and checks value, knob position, sounds and
 * callbacks. The range line in the layout gives a slider its axis and maps a position on the line
 * to a value from 0 to 1. Keys change the value only while the slider is being edited, whereas a
 * pointer press starts a drag directly. Each simulated pointer frame handles the input first and
 * then updates the slider, so the knob can be read afterwards.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include "../../../support/CueRecorder.h"
#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace vek {
namespace {

// The three ranges differ on purpose: one runs level from 0 to 200, one moves equally far in x and
// y and so favours no axis, and one slider has no range at all.
constexpr const char* kSliders = R"(<SpriteSet><Sprite Name="screen">
    <Node Name="slider_across"><Shape Name="bounds" Rect="0,0,200,40"/><Shape Name="range" Type="line" Points="0,20 200,20"/>
      <Node Name="knob"><Shape Name="bounds" Rect="0,10,20,20"/></Node></Node>
    <Node Name="slider_slanted"><Shape Name="bounds" Rect="0,100,100,100"/><Shape Name="range" Type="line" Points="0,100 100,200"/></Node>
    <Node Name="slider_rangeless"><Shape Name="bounds" Rect="300,0,100,40"/>
      <Node Name="knob"><Shape Name="bounds" Rect="300,10,20,20"/></Node></Node>
  </Sprite></SpriteSet>)";

class SliderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MenuItemFactory::RegisterBuiltins(); }

    Slider& Part(const std::string& name) const
    {
        Slider* slider = m_root->FindChild<Slider>(name);
        EXPECT_NE(slider, nullptr) << name;
        return *slider;
    }
    // Sends one frame of input in which the action is both newly pressed and repeating. The result
    // tells whether the slider consumed it.
    static bool Key(Slider& slider, const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed | kActionRepeat;
        return slider.HandleInput(input);
    }
    // Plays one pointer frame at a height of 20, which is the line of slider_across. The caller
    // must send a press before moves, and a release with down set to false.
    static void Pointer(Slider& slider, float x, bool down, bool pressed, bool released)
    {
        UserInput input;
        input.pointer.position = fpVector2(x, 20.0f);
        input.pointer.down = down;
        input.pointer.pressed = pressed;
        input.pointer.released = released;
        // Offers a slide whenever the pointer is down. A pressed slider has to take it, so that
        // nothing else handles the same movement as a swipe.
        input.pointer.slide = down;
        slider.HandleInput(input);
        EXPECT_FALSE(input.pointer.slide && slider.IsPressed()) << "the slide stays with the slider";
        slider.Update(test::Tick(0.01f));
    }

    test::CueRecorder m_sounds;
    MenuComponents m_context{nullptr, nullptr, &m_sounds, nullptr, "click", ""};
    test::LayoutTree m_tree{kSliders, "screen"};
    // Holds pointers into m_context and m_tree, so it must stay declared after both.
    std::shared_ptr<MenuItem> m_root = std::make_shared<MenuItem>(&m_context, nullptr, MenuItemDesc::Empty(),
                                                                  m_tree.root.get(), 0, fpRect(0, 0, 1920, 1080));
};

TEST_F(SliderTest, KeysStepTheValueWhileEditingAlongTheLinesAxis)
{
    Slider& slider = Part("slider_across");
    EXPECT_EQ(slider.GetAxis(), Slider::kHorizontal);
    EXPECT_FALSE(Key(slider, "menu_right")) << "not editing yet";
    slider.Activate();
    EXPECT_TRUE(slider.IsEditing());
    // Drops whatever activation may have played, so the counts below cover the key steps alone.
    m_sounds.cues.clear();
    EXPECT_TRUE(Key(slider, "menu_right"));
    // One key press moves the value by a tenth of the range, here from 0 to 0.1.
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.1f);
    EXPECT_EQ(m_sounds.cues.size(), 1u);

    slider.SetValue(1.0f);
    // At the end of the range the key is still consumed, so it cannot move the menu's selection
    // while the slider is being edited. The cue count stays at 1 because the value did not change.
    EXPECT_TRUE(Key(slider, "menu_right")) << "consumed at the end too";
    EXPECT_EQ(m_sounds.cues.size(), 1u) << "but silent";
    EXPECT_TRUE(Key(slider, "menu_cancel"));
    EXPECT_FALSE(slider.IsEditing());

    Slider& slanted = Part("slider_slanted");
    EXPECT_EQ(slanted.GetAxis(), Slider::kNoAxis);
    slanted.Activate();
    // Without an axis no direction key applies, even while editing, so the value stays at 0 after
    // all four.
    for (const char* key : {"menu_right", "menu_left", "menu_up", "menu_down"})
        Key(slanted, key);
    EXPECT_EQ(slanted.GetValue(), 0.0f);
}

TEST_F(SliderTest, DraggingFollowsThePointerClampedToTheLine)
{
    Slider& slider = Part("slider_across");
    // The line is 200 long, so x = 60 gives 60 / 200 = 0.3. Positions 260 and -40 lie beyond its
    // ends and are held at 1 and 0.
    const std::vector<std::pair<float, float>> drag = {{60.0f, 0.3f}, {260.0f, 1.0f}, {-40.0f, 0.0f}, {100.0f, 0.5f}};
    // The press comes first and on its own, because the moves in the loop only hold the pointer
    // down and would not start a drag.
    Pointer(slider, drag.front().first, true, true, false);
    for (const auto& [x, value] : drag) {
        Pointer(slider, x, true, false, false);
        EXPECT_FLOAT_EQ(slider.GetValue(), value) << x;
    }
    const fpRect& knob = slider.GetKnob()->GetScreenRect();
    EXPECT_FLOAT_EQ(knob.x + knob.width / 2, 100.0f) << "the knob's centre sits on the value";
    EXPECT_FLOAT_EQ(knob.y + knob.height / 2, 20.0f);
}

TEST_F(SliderTest, SilentChangesCallNothingNorDoRepeats)
{
    Slider& slider = Part("slider_across");
    std::vector<std::pair<float, float>> calls;
    slider.onValueChanged = [&calls](float now, float before) { calls.emplace_back(now, before); };
    // The silent change still stores 0.5, which is why the same value set normally in the next
    // step counts as a repeat and calls nothing.
    slider.SetValue(0.5f, true);
    slider.SetValue(0.5f);
    EXPECT_TRUE(calls.empty());
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    // NaN is stored as 1, and the callback receives the new value first and the old one second.
    EXPECT_EQ(calls, (std::vector<std::pair<float, float>>{{1.0f, 0.5f}}));
}

TEST_F(SliderTest, WithoutARangeTheKnobStaysAtTheZeroPoint)
{
    Slider& slider = Part("slider_rangeless");
    slider.SetValue(0.7f);
    // The knob is read after an update, even one of no length. Its centre then lies at 0,0 and not
    // at its place in the layout, around 310,20.
    slider.Update(test::Tick(0.0f));
    const fpRect& knob = slider.GetKnob()->GetScreenRect();
    EXPECT_FLOAT_EQ(knob.x + knob.width / 2, 0.0f);
    EXPECT_FLOAT_EQ(knob.y + knob.height / 2, 0.0f);
}

TEST_F(SliderTest, DeselectOnReleaseDeselectsWhenThePointerLetsGo)
{
    Slider& slider = Part("slider_across");
    slider.deselectOnRelease = true;
    slider.Select();
    Pointer(slider, 50.0f, true, true, false);
    EXPECT_TRUE(slider.IsSelected());
    // Letting go must end both the selection and the editing; while the pointer was down the
    // selection had to hold.
    Pointer(slider, 50.0f, false, false, true);
    EXPECT_FALSE(slider.IsSelected());
    EXPECT_FALSE(slider.IsEditing());
}

} // namespace
} // namespace vek
