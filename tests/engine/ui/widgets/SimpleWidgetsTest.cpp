/*
 * Checks the small menu widgets against a layout written as text: bars, animations, frames and
 * primitives. A fresh widget tree is built from that layout for each test, and a test picks out
 * one widget by type and name, changes its value or ticks it, then reads the result from the
 * sprite behind it. Expected crops are fractions of the image, while rectangles are in layout
 * units. Some tests run several values through the same widget, so the order of their cases
 * counts.
 */
#include "engine/foundation/color/Color4.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/widgets/Animation.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/FrameMenuItem.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "engine/ui/widgets/Primitive.h"

#include "engine/graphics/textures/Frame.h"

#include "../../../support/LogCapture.h"
#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vek {
namespace {

// Every image is 40 x 20; the cap's pivot sits 10 in.
constexpr const char* kWidgets = R"(<SpriteSet FrameRate="10"><Sprite Name="screen">
    <Node Name="bar_vertical"><Shape Name="bounds" Rect="0,0,100,20"/><Node Name="bar"><Node Name="img" Image="a"/></Node></Node>
    <Node Name="bar_capped"><Shape Name="bounds" Rect="0,100,200,20"/>
      <Node Name="bar"><Node Name="img" Image="a"/></Node>
      <Node Name="bar_endcap"><Shape Name="bounds" Rect="0,100,40,20"/><Node Name="cap" Image="a" Pivot="10,0"/></Node>
    </Node>
    <Node Name="bar_bare"><Shape Name="bounds" Rect="0,200,100,20"/><Node Name="img" Image="a"/></Node>
    <Node Name="bar_frames" Frames="5"><Shape Name="bounds" Rect="0,300,100,20"/></Node>
    <Node Name="animation_loop" Frames="4"/>
    <Node Name="animation_once__mode$once" Frames="4"/>
    <Node Name="panel_fading"><Key Frame="0" Color="1,1,1,0.25"/><Shape Name="bounds" Rect="0,400,300,100"/>
      <Node Name="frame_box__frame$Frames_Key_key"><Shape Name="bounds" Rect="10,410,100,50"/></Node>
    </Node>
    <Node Name="primitive_outline__mode$outline"><Shape Name="bounds" Rect="0,0,5,5"/></Node>
    <Node Name="primitive_fill"><Shape Name="bounds" Rect="0,0,5,5"/></Node>
  </Sprite></SpriteSet>)";

class SimpleWidgetsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the factory knows the built-in widget types
    // by the time m_root turns layout nodes into widgets.
    static void SetUpTestSuite() { MenuItemFactory::RegisterBuiltins(); }

    // The name is the node's name without its property suffix: the node animation_once__mode$once
    // is found as animation_once.
    template <class T> T& Part(const std::string& name) const
    {
        // ASSERT macros work only in functions that return void, so a missing or wrongly typed
        // part is reported through EXPECT together with its name.
        T* part = m_root->FindChild<T>(name);
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    // Crops live on the sprites of the layout, not on the menu items, so the image is looked up
    // below the widget's layout node.
    static const Sprite& Image(const MenuItem& item, const std::string& name)
    {
        return *item.GetLayoutNode()->FindChild(name);
    }

    test::LogCapture m_log;
    AssetHandler m_assets;
    MenuComponents m_context{&m_assets, nullptr, nullptr, nullptr, "", ""};
    test::LayoutTree m_tree{kWidgets, "screen", test::SizedImages(40.0f, 20.0f)};
    // Declared last because it takes pointers to m_context and to the tree's root. Members are
    // destroyed in reverse order, so the widgets go before what they point to.
    std::shared_ptr<MenuItem> m_root = std::make_shared<MenuItem>(&m_context, nullptr, MenuItemDesc::Empty(),
                                                                  m_tree.root.get(), 0, fpRect(0, 0, 1920, 1080));
};

// Compares with a small tolerance because the expected crops are products of float fractions that
// need not be exact.
void ExpectRect(const fpRect& actual, const fpRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.width, expected.width, 1e-5f);
    EXPECT_NEAR(actual.height, expected.height, 1e-5f);
}

TEST_F(SimpleWidgetsTest, BarValuesAreClampedAndARepeatChangesNothing)
{
    Bar& bar = Part<Bar>("bar_vertical");
    // NaN is stored as a full bar, not an empty one. The 0.5 case comes last because the repeat
    // check below relies on 0.5 being the current value.
    const struct
    {
        float value, stored;
    } cases[] = {{1.5f, 1.0f}, {-2.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetValue(), c.stored) << c.value;
    }
    Sprite& image = *bar.GetLayoutNode()->FindChild("img");
    // Plants a full crop that a bar at 0.5 would not have. If the repeated value were applied
    // again, the crop would shrink and the check would fail.
    image.cropRect = fpRect(0, 0, 1, 1);
    bar.SetValue(0.5f);
    ExpectRect(image.cropRect, fpRect(0, 0, 1, 1));
}

TEST_F(SimpleWidgetsTest, BarCropsItsImage)
{
    Bar& vertical = Part<Bar>("bar_vertical");
    vertical.SetValue(0.25f);
    // A vertical bar fills from the bottom: at 0.25 the crop starts at 1 - 0.25 = 0.75 and is 0.25
    // high.
    ExpectRect(Image(vertical, "img").cropRect, fpRect(0, 0.75f, 1, 0.25f));

    vertical.horizontal = true;
    // Uses a value other than 0.25, because a repeated value leaves the crop alone and the new
    // direction would not show.
    vertical.SetValue(0.3f);
    ExpectRect(Image(vertical, "img").cropRect, fpRect(0, 0, 0.3f, 1));

    // This image sits directly under the widget, not under a node named bar, so it keeps its full
    // crop whatever the value.
    Bar& bare = Part<Bar>("bar_bare");
    bare.SetValue(0.25f);
    ExpectRect(Image(bare, "img").cropRect, fpRect(0, 0, 1, 1));
}

TEST_F(SimpleWidgetsTest, AnEndCapRidesOnTheFillAndShowsOnlyItsRightPartWhenWider)
{
    // Bar 200 wide, cap 40 wide with its pivot 10 in: the fill runs to value x (1 - 30 / 200).
    Bar& bar = Part<Bar>("bar_capped");
    bar.horizontal = true;
    ASSERT_NE(bar.GetEndCap(), nullptr);
    // At 0.5 the fill is 0.5 x 0.85 = 0.425 of 200, which is 85. At 0.1 the bar's share is 20,
    // half of the cap's 40, so only the cap's right half shows; at 0 its crop has no width left.
    const struct
    {
        float value;
        fpRect barCrop, capCrop;
        float capX;
    } cases[] = {
        {0.5f, {0, 0, 0.425f, 1}, {0, 0, 1, 1}, 85.0f - 10.0f - 0.5f},
        {0.1f, {0, 0, 0.085f, 1}, {0.5f, 0, 0.5f, 1}, 17.0f - 15.0f - 0.5f},
        {0.0f, {0, 0, 0, 1}, {1, 0, 0, 1}, -30.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar.SetValue(c.value);
        ExpectRect(Image(bar, "img").cropRect, c.barCrop);
        ExpectRect(bar.GetEndCap()->GetLayoutNode()->FindChild("cap")->cropRect, c.capCrop);
        ExpectRect(bar.GetEndCap()->GetRect(), fpRect(c.capX, 0, 40, 20));
    }
}

TEST_F(SimpleWidgetsTest, InFrameModeTheValuePicksTheFrameFullFirst)
{
    Bar& bar = Part<Bar>("bar_frames");
    bar.frameMode = true;
    // With 5 frames the expected index is (1 - value) x 4, rounded down: 0.3 gives 2.8 and so
    // frame 2, while a full bar shows frame 0 and an empty one frame 4.
    const struct
    {
        float value;
        int32_t frame;
    } cases[] = {{0.5f, 2}, {0.0f, 4}, {1.0f, 0}, {0.3f, 2}};
    for (const auto& c : cases) {
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetLayoutNode()->currentFrame, c.frame) << c.value;
        // The frame is set by the value alone, so the sprite must not advance by itself.
        EXPECT_FALSE(bar.GetLayoutNode()->playing);
    }
}

TEST_F(SimpleWidgetsTest, AnimationsLoopOrStopOnTheirLastFrame)
{
    const struct
    {
        const char* part;
        int32_t frameAfter;
        bool finished;
    } cases[] = {{"animation_loop", 1, false}, {"animation_once", 3, true}};
    for (const auto& c : cases) {
        Animation& animation = Part<Animation>(c.part);
        EXPECT_TRUE(animation.IsFocusable()) << "animations are focusable like buttons";
        // At 10 frames a second, 0.55 seconds make five whole steps in a single update. With four
        // frames the loop wraps to 5 - 4 = 1, while the other stops on frame 3 and reports itself
        // finished.
        animation.Update(test::Tick(0.55f));
        EXPECT_EQ(animation.GetLayoutNode()->currentFrame, c.frameAfter) << c.part;
        EXPECT_EQ(animation.GetLayoutNode()->finished, c.finished) << c.part;
    }
}

TEST_F(SimpleWidgetsTest, AFrameFadesWithItsLayoutPartAndStretchesWithTheWidget)
{
    const auto fading = m_root->FindChildByName("panel_fading");
    auto* frame = fading->FindChild<FrameMenuItem>("frame_box");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetFrame(), nullptr);
    // The update starts at the root so that the panel's alpha of 0.25 reaches the frame below it.
    // No time needs to pass for that.
    m_root->Update(test::Tick(0.0f));
    EXPECT_EQ(frame->GetFrame()->color, Color4::ToPackedPremultiplied(Color4(1, 1, 1, 0.25f)));
    frame->SetScreenRect(fpRect(20, 420, 150, 60));
    // The new screen rectangle is checked on the drawn frame only after another update of the
    // widget.
    frame->Update(test::Tick(0.0f));
    ExpectRect(frame->GetFrame()->rect, fpRect(20, 420, 150, 60));
}

TEST_F(SimpleWidgetsTest, PrimitivesFillUnlessOutlined)
{
    // Only the outlined node carries a mode property; the other one shows the default.
    EXPECT_EQ(Part<Primitive>("primitive_outline").mode, Primitive::kOutline);
    EXPECT_EQ(Part<Primitive>("primitive_fill").mode, Primitive::kFill);
    EXPECT_FALSE(Part<Primitive>("primitive_fill").IsFocusable());
}

} // namespace
} // namespace vek
