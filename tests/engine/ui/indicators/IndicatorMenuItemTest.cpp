/*
 * Checks how an IndicatorMenuItem configures its Indicator from the attributes in a layout part's
 * name: action, text, label alignment and scale. Make parses the name, builds the item and reports
 * a gamepad to the indicator, so the glyphs can be read at once without a bar or a menu around it.
 * One test adds a layout node to check where Update places the indicator.
 */
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/indicators/IndicatorMenuItem.h"

#include "../IndicatorFixture.h"
#include "../LayoutFixtures.h"

namespace vek {
namespace {

class IndicatorMenuItemTest : public test::IndicatorFixture
{
protected:
    void SetUp() override
    {
        IndicatorFixture::SetUp();
        // The text attribute is a key that needs a loaded language. If loading fails, the ASSERT
        // keeps the test body from running.
        ASSERT_TRUE(LocalizationHandler::Create().LoadLanguage("en"));
        Bind("menu_accept", {"Gamepad.A"});
        Bind("menu_cancel", {"Gamepad.B"});
        // A single action whose name contains a lower-case "or", to tell it apart from the
        // operator.
        Bind("cancel_or_pause", {"Gamepad.X"});
    }
    void TearDown() override { LocalizationHandler::Destroy(); }

    // Without a node the item has no layout rectangle, which is enough for tests that look only at
    // the attributes.
    std::unique_ptr<IndicatorMenuItem> Make(const std::string& part, Sprite* node = nullptr)
    {
        MenuItemDesc desc;
        MenuItemDesc::Parse(part, desc);
        auto item = std::make_unique<IndicatorMenuItem>(&m_context, nullptr, desc, node);
        item->GetIndicator()->OnInputDeviceChanged(From(kInputDeviceGamepadXbox));
        return item;
    }

    // Glyphs in row order, by sprite name; a glyph without a sprite is a key cap.
    static std::vector<std::string> Glyphs(const IndicatorMenuItem& item)
    {
        std::vector<std::string> names;
        for (const IndicatorGlyph& glyph : item.GetIndicator()->GetGlyphs())
            names.push_back(glyph.GetSprite() ? glyph.GetSprite()->GetName() : "cap");
        return names;
    }
};

// _OR_ turns into " / " and gives two glyphs side by side, while _AND_ puts a plus between them.
TEST_F(IndicatorMenuItemTest, SpelledOperatorsBecomeAlternativesAndHeldTerms)
{
    const auto either = Make("indicator_hint__action$menu_accept_OR_menu_cancel");
    EXPECT_EQ(either->GetIndicator()->GetAction(), "menu_accept / menu_cancel");
    EXPECT_EQ(Glyphs(*either), (std::vector<std::string>{"Gamepad.A", "Gamepad.B"}));

    const auto both = Make("indicator_hint__action$menu_accept_AND_menu_cancel");
    EXPECT_EQ(Glyphs(*both), (std::vector<std::string>{"Gamepad.A", "plus", "Gamepad.B"}));

    // Lower case is part of the action name.
    const auto named = Make("indicator_hint__action$cancel_or_pause");
    EXPECT_EQ(Glyphs(*named), (std::vector<std::string>{"Gamepad.X"}));
}

TEST_F(IndicatorMenuItemTest, ReadsTheLabelItsAlignmentAndAPercentScale)
{
    const auto item = Make("indicator_hint__action$menu_accept__text$hint_accept__labelalign$w__scale$50");
    EXPECT_FALSE(item->IsFocusable());
    // The key hint_accept comes out as its English text.
    EXPECT_EQ(item->GetIndicator()->GetText(), "Accept");
    // The attribute counts in percent, so 50 becomes 0.5.
    EXPECT_FLOAT_EQ(item->GetIndicator()->GetScale(), 0.5f);
    // West: the glyph row starts at the anchor and the label sits left of it.
    EXPECT_LT(item->GetIndicator()->GetLabelRect().Right(), item->GetIndicator()->GetGlyphBounds().x);

    const auto plain = Make("indicator_hint__action$menu_accept");
    EXPECT_EQ(plain->GetIndicator()->GetText(), "");
    // A single glyph without an alignment attribute sits centred on the anchor.
    EXPECT_FLOAT_EQ(plain->GetIndicator()->GetGlyphs()[0].offset.x, 0.0f);
}

TEST_F(IndicatorMenuItemTest, AScaleThatIsNoNumberKeepsScaleOneAndIsLogged)
{
    const auto item = Make("indicator_hint__action$menu_accept__scale$big");
    EXPECT_FLOAT_EQ(item->GetIndicator()->GetScale(), 1.0f);
    // The message names both the part and the bad value, so the faulty layout entry can be found.
    EXPECT_TRUE(m_log.Has({"indicator_hint", "big"}));
}

TEST_F(IndicatorMenuItemTest, UpdatePlacesTheIndicatorOnTheCentreOfItsRectangle)
{
    // The tree is declared before the item and so outlives it; the item is given only a raw
    // pointer to the node. The rectangle's centre is 100 + 200 / 2 = 200 across and 40 + 60 / 2 =
    // 70 down.
    const test::LayoutTree tree(R"(<SpriteSet Version="1"><Sprite Name="part">
  <Shape Name="bounds" Rect="100,40,200,60" Color="1,1,1,0.5"/></Sprite></SpriteSet>)",
                                "part");
    const auto item = Make("indicator_hint__action$menu_accept", tree.root.get());
    item->Update(test::Tick(0.0f));
    EXPECT_FLOAT_EQ(item->GetIndicator()->GetPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(item->GetIndicator()->GetPosition().y, 70.0f);
    EXPECT_FLOAT_EQ(item->GetIndicator()->GetGlyphs()[0].alpha, item->GetColor().a);

    // Moved to the origin first, so that a placement by the hidden item's update would show up as
    // 200.
    item->GetIndicator()->SetPosition(fpVector2());
    item->hidden = true;
    item->Update(test::Tick(0.0f));
    EXPECT_FLOAT_EQ(item->GetIndicator()->GetPosition().x, 0.0f);
}

} // namespace
} // namespace vek
