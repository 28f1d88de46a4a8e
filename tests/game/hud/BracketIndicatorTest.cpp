/*
 * Checks where a BracketIndicator puts its art and its button glyphs, and how scale, mirroring,
 * dimming and a missing binding change that. The tests build a small layout from BracketSet(),
 * hand its root to a bracket through Make() and call Place() before they check positions. The
 * bracket gets the layout's node as a raw pointer, so the tests declare the tree first and it
 * outlives the bracket.
 */
#include "game/hud/BracketIndicator.h"
#include "engine/foundation/color/Color4.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/menus/MenuItemDesc.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include "../../engine/ui/IndicatorFixture.h"
#include "../../engine/ui/LayoutFixtures.h"

#include <memory>
#include <string>

namespace vek {
namespace {

// A bracket 40 x 60 with its art, plainly or mirrored by its y scale.
std::string BracketSet(float scaleY)
{
    // The mirroring sits in the root's key, as a negative ScaleY, while the child node carries the
    // image. Both have the same bounds of 40 x 60.
    return R"(<SpriteSet Version="1"><Sprite Name="bracket"><Key Frame="0" ScaleY=")" +
           std::to_string(scaleY) +
           R"("/><Shape Name="bounds" Rect="0,0,40,60"/>
  <Node Name="panel_bracket" Image="art/bracket"><Shape Name="bounds" Rect="0,0,40,60"/></Node>
</Sprite></SpriteSet>)";
}

class BracketIndicatorTest : public test::IndicatorFixture
{
protected:
    void SetUp() override
    {
        IndicatorFixture::SetUp();
        MenuItemFactory::RegisterBuiltins();
        // Gives next_action a button but not prev_action, which the test for a missing glyph
        // relies on.
        Bind("next_action", {"Gamepad.A"});
    }

    std::unique_ptr<BracketIndicator> Make(Sprite* node, const std::string& action = "next_action")
    {
        MenuItemDesc desc;
        MenuItemDesc::Parse("bracketindicator_default__action$" + action, desc);
        auto bracket = std::make_unique<BracketIndicator>(&m_context, nullptr, desc, node);
        // The action is bound to a gamepad button, so the indicator has to be told of a gamepad
        // before it has a glyph to show.
        bracket->GetIndicator()->OnInputDeviceChanged(From(kInputDeviceGamepadXbox));
        return bracket;
    }
};

TEST_F(BracketIndicatorTest, PlacesBesideTheBarEndWithTheGlyphsOnItsOuterSide)
{
    struct Case
    {
        float scaleY;
        float rectX;   // from the point
        bool rowEnds;  // the glyph row ends at the anchor rather than starting there
        float anchorX; // from the bracket's left or, mirrored, its right edge
    };
    // From the point (300, 200) the rect starts at x = 300 + 22.4 = 322.4 when plain and at 300 -
    // 22.4 - 100 = 177.6 when mirrored, on the point's other side.
    const Case cases[] = {
        {1.0f, 22.4f, false, 7.0f},
        {-1.0f, -22.4f - 100.0f, true, -7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleY);
        const test::LayoutTree tree(BracketSet(c.scaleY), "bracket", test::SizedImages(40.0f, 60.0f));
        const auto bracket = Make(tree.root.get());
        EXPECT_FLOAT_EQ(bracket->GetMirrorSign(), c.scaleY);
        const float height = bracket->GetRect().height;

        bracket->Place(fpVector2(300.0f, 200.0f), 1.0f);
        const fpRect& rect = bracket->GetScreenRect();
        EXPECT_NEAR(bracket->GetRect().x, 300.0f + c.rectX, 1e-4f);
        EXPECT_FLOAT_EQ(bracket->GetRect().y, 200.0f - height * 0.5f);
        // The edge the anchor is measured from swaps with the mirroring; the anchor lies 7 units
        // in from it either way.
        const float edge = c.scaleY < 0.0f ? rect.Right() : rect.x;
        const fpVector2& anchor = bracket->GetIndicator()->GetPosition();
        EXPECT_NEAR(anchor.x, edge + c.anchorX, 1e-4f);
        EXPECT_FLOAT_EQ(anchor.y, rect.y + rect.height * 0.5f);
        EXPECT_FLOAT_EQ(bracket->GetIndicator()->GetScale(), 0.7f);

        const fpRect glyphs = bracket->GetBounds();
        // An empty row would have its left and right ends at the same x, and the check below could
        // not tell the two sides apart.
        ASSERT_GT(glyphs.width, 0.0f);
        EXPECT_NEAR(c.rowEnds ? glyphs.Right() : glyphs.x, anchor.x, 1e-3f);
    }
}

TEST_F(BracketIndicatorTest, ScalesItsArtWithThePlacement)
{
    const test::LayoutTree tree(BracketSet(1.0f), "bracket", test::SizedImages(40.0f, 60.0f));
    const auto bracket = Make(tree.root.get());
    // The placement's 2 times the 0.7 seen at scale 1 gives 1.4, for the art as for the glyphs.
    bracket->Place(fpVector2(), 2.0f);
    const Sprite& art = *tree.root->children.at(0);
    EXPECT_FLOAT_EQ(art.imageScale.x, 1.4f);
    EXPECT_FLOAT_EQ(art.imageScale.y, 1.4f);
    EXPECT_FLOAT_EQ(bracket->GetIndicator()->GetScale(), 1.4f);
}

TEST_F(BracketIndicatorTest, WithoutAGlyphTheBoundsSitAtTheAnchorAndWithoutAContextAreZero)
{
    const test::LayoutTree tree(BracketSet(1.0f), "bracket", test::SizedImages(40.0f, 60.0f));
    const auto unbound = Make(tree.root.get(), "prev_action");
    unbound->Place(fpVector2(100.0f, 50.0f), 1.0f);
    const fpRect bounds = unbound->GetBounds();
    EXPECT_FLOAT_EQ(bounds.width, 0.0f);
    EXPECT_FLOAT_EQ(bounds.x, unbound->GetIndicator()->GetPosition().x);

    MenuItemDesc desc;
    MenuItemDesc::Parse("bracketindicator_default__action$next_action", desc);
    // Without a context there is no indicator and so no anchor to go by, and the bounds come out
    // as zeros.
    const BracketIndicator bare(nullptr, nullptr, desc, nullptr);
    EXPECT_EQ(bare.GetIndicator(), nullptr);
    EXPECT_FLOAT_EQ(bare.GetBounds().width, 0.0f);
    EXPECT_FLOAT_EQ(bare.GetBounds().x, 0.0f);
}

TEST_F(BracketIndicatorTest, DimmingFadesTheNodeAndTheGlyphsFollowAtTheNextUpdate)
{
    const test::LayoutTree tree(BracketSet(1.0f), "bracket", test::SizedImages(40.0f, 60.0f));
    const auto bracket = Make(tree.root.get());
    bracket->Place(fpVector2(), 1.0f);
    bracket->SetDimmed(true);
    EXPECT_FLOAT_EQ(tree.root->color.a, 0.4f);
    EXPECT_FLOAT_EQ(bracket->GetIndicator()->GetColor().a, 1.0f);
    // A tick of zero seconds is enough: the glyphs take the dimmed alpha in one update, with no
    // fade over time.
    bracket->Update(test::Tick(0.0f));
    EXPECT_FLOAT_EQ(bracket->GetIndicator()->GetColor().a, 0.4f);

    bracket->SetDimmed(false);
    bracket->Update(test::Tick(0.0f));
    EXPECT_FLOAT_EQ(bracket->GetIndicator()->GetColor().a, 1.0f);
}

} // namespace
} // namespace vek
