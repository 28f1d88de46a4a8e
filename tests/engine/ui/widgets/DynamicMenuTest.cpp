/*
 * Checks how a DynamicMenu creates buttons from a template sprite and stacks them in the free band
 * of its layout. Open builds a menu, adds buttons and puts them in the menu's list; Update or Draw
 * then positions the listed ones. The layouts are written once for the suite and mounted for each
 * test. The screen is fixed at 1000 x 500 so that positions can be worked out by hand.
 */
#include "engine/ui/widgets/DynamicMenu.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuDefaults.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include "../../../support/LogCapture.h"
#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

// button_big is the 200 x 60 template for added buttons. The other sprites define the band in
// three ways: a dynamic_bounds shape, the gap between a top and a bottom bar, or the whole screen.
constexpr const char* kMenus = R"(<SpriteSet FrameRate="10">
  <Sprite Name="button_big" Frames="2"><Animation Name="idle" Range="0"/><Shape Name="bounds" Rect="0,0,200,60"/>
    <Node Name="label_inner"><Shape Name="bounds" Rect="10,10,180,40"/></Node></Sprite>
  <Sprite Name="banded"><Shape Name="dynamic_bounds" Rect="0,100,400,300"/></Sprite>
  <Sprite Name="bars">
    <Node Name="statusbar_top"><Shape Name="bounds" Rect="0,0,1000,50"/></Node>
    <Node Name="indicatorbar_bot"><Shape Name="bounds" Rect="0,400,1000,100"/></Node>
  </Sprite>
  <Sprite Name="plain"/>
</SpriteSet>)";

class DynamicMenuTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_bundle = new test::LayoutBundle("Menus/dynamic", kMenus);
        MenuItemFactory::RegisterBuiltins();
    }
    static void TearDownTestSuite()
    {
        delete s_bundle;
        s_bundle = nullptr;
    }
    void SetUp() override { s_bundle->Mount(); }
    void TearDown() override
    {
        // The phone flag and the menu defaults are global, so both are put back or they would
        // change the tests that follow.
        Screen::SetIsPhone(false);
        MenuDefaults::Get() = MenuDefaults();
    }

    std::shared_ptr<DynamicMenu> Open(const char* sprite, int buttons)
    {
        auto menu = std::make_shared<DynamicMenu>(&m_components, "Menus/dynamic", sprite);
        // AddButton creates the button but does not list it; the stack is laid out from this list
        // alone.
        for (int i = 0; i < buttons; ++i)
            menu->buttons.push_back(menu->AddButton("caption", [] {}));
        return menu;
    }
    static std::vector<float> Tops(const DynamicMenu& menu)
    {
        std::vector<float> tops;
        for (const auto& button : menu.buttons)
            tops.push_back(button->GetScreenRect().y);
        return tops;
    }

    static test::LayoutBundle* s_bundle;
    // Set up before any menu opens, because the band may be the whole screen.
    test::ScopedScreen m_screen{fpRect(0, 0, 1000, 500), 1000, 500};
    AssetHandler m_assets;
    MenuComponents m_components{&m_assets, nullptr, nullptr, nullptr, "", ""};
    test::LogCapture m_log;
};

test::LayoutBundle* DynamicMenuTest::s_bundle = nullptr;

TEST_F(DynamicMenuTest, ButtonsStackCentredInTheirBand)
{
    const struct
    {
        const char* sprite;
        int buttons;
        // Stack height is 60 for each button plus the gaps, centred in the band. For banded that
        // is 3 * 60 + 2 * 10 = 200 around 250, so the first top is 150. The bars leave 50..400
        // with its centre at 225, and a single button starts at 195.
        std::vector<float> tops;
    } cases[] = {
        {"banded", 3, {150, 220, 290}},
        {"plain", 2, {185, 255}},
        {"bars", 1, {195}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        const auto menu = Open(c.sprite, c.buttons);
        // Replaces the spacing that the menu took from the defaults when it opened.
        menu->spacing = 10;
        menu->Update(test::Tick(0.0f));
        EXPECT_EQ(Tops(*menu), c.tops);
        // Buttons are centred across the band as well: 200 - 100 = 100 in the 400 wide one, and
        // 500 - 100 = 400 on the full screen.
        for (const auto& button : menu->buttons)
            EXPECT_FLOAT_EQ(button->GetScreenRect().x, c.sprite == std::string("banded") ? 100.0f : 400.0f);
    }
}

TEST_F(DynamicMenuTest, TheOffsetMovesTheStackAndTheArtFollowsItsButton)
{
    const auto menu = Open("banded", 1);
    menu->verticalOffset = -20.0f;
    DrawContext context;
    // No Update has run, so the position checked below shows that drawing lays out the buttons by
    // itself.
    menu->Draw(context);
    const CompoundButton& button = *menu->buttons.front();
    // Band top 100, plus (300 - 60) / 2 = 120 to centre one button, less the offset of 20.
    EXPECT_FLOAT_EQ(button.GetScreenRect().y, 100.0f + 120.0f - 20.0f);
    EXPECT_FLOAT_EQ(button.GetLayoutNode()->worldPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(button.GetLayoutNode()->worldPosition.y, 200.0f);
    ASSERT_NE(button.GetInnerLabel(), nullptr);
    menu->Update(test::Tick(0.0f));
    EXPECT_EQ(button.GetInnerLabel()->GetTextId(), "caption");
}

TEST_F(DynamicMenuTest, WithoutButtonsNothingMoves)
{
    const auto menu = Open("plain", 0);
    // Added to the menu but left out of its list on purpose.
    const auto stray = menu->AddButton("caption", [] {});
    const fpRect before = stray->GetScreenRect();
    menu->Update(test::Tick(0.0f));
    EXPECT_EQ(stray->GetScreenRect().y, before.y) << "only listed buttons are laid out";
}

TEST_F(DynamicMenuTest, PhoneScreensUseTheSmallScreenOptions)
{
    MenuDefaults::Get().buttonPadding = 7;
    MenuDefaults::Get().smallScreenDynamicButtonMargin = 12;
    MenuDefaults::Get().smallScreenDynamicButtonHitPadding = 9;
    EXPECT_EQ(Open("plain", 0)->spacing, 7);
    // The flag has to be set before the menu opens, since spacing and touch margin are chosen
    // while it and its buttons are created.
    Screen::SetIsPhone(true);
    const auto menu = Open("plain", 1);
    // Twice the margin of 12, one for each of two facing buttons. The hit padding goes to the
    // vertical touch margin and leaves the horizontal one at zero.
    EXPECT_EQ(menu->spacing, 24);
    EXPECT_FLOAT_EQ(menu->buttons.front()->touchMargin.y, 9.0f);
    EXPECT_FLOAT_EQ(menu->buttons.front()->touchMargin.x, 0.0f);
}

TEST_F(DynamicMenuTest, AMenuWithoutTheTemplateGivesButtonsWithoutArt)
{
    // The missing template costs the button its art but not its existence: AddButton still returns
    // one with its caption, and the log names the sprite.
    auto menu = std::make_shared<DynamicMenu>(&m_components, "Menus/missing", "plain");
    const auto button = menu->AddButton("caption", [] {});
    EXPECT_EQ(button->GetLayoutNode(), nullptr);
    EXPECT_EQ(button->GetTextId(), "caption");
    EXPECT_TRUE(m_log.Contains("no 'button_big' sprite"));
}

} // namespace
} // namespace vek
