/*
 * Checks the life of a whole menu: it is built from a layout sprite, plays its intro, idles, takes
 * input through its navigation, and closes after its outro or at once when there is none. The
 * fixture supplies what a menu reads from outside, namely a mounted layout bundle, the safe area
 * setting, a 1000 x 500 screen and an asset handler. Tests open a menu by sprite name, advance it
 * in ticks of 0.1 seconds and look at its rectangle, animation, focus and closed state. Others
 * cover the asset cache, missing layouts and a second screen.
 */
#include "engine/ui/menus/Menu.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Each animation spans five frames, so at 10 frames per second four ticks of 0.1 seconds bring it
// to its last frame. The sprites differ in what they lack: plain has no animations, and lower has
// only the one whose name sends it to the second screen.
constexpr const char* kMenus = R"(<SpriteSet FrameRate="10">
  <Sprite Name="menu" Frames="30">
    <Animation Name="intro" Range="0-4"/><Animation Name="idle" Range="5-9"/><Animation Name="outro" Range="10-14"/>
    <Node Name="panel_corner__align$se"><Shape Name="bounds" Rect="900,400,100,100"/></Node>
    <Node Name="press_ok"><Shape Name="bounds" Rect="100,100,200,50"/></Node>
  </Sprite>
  <Sprite Name="plain" Frames="10"><Node Name="press_only"><Shape Name="bounds" Rect="0,0,10,10"/></Node></Sprite>
  <Sprite Name="lower" Frames="10"><Animation Name="bottom_screen" Range="0-9"/></Sprite>
</SpriteSet>)";

// A focusable part that counts its activations and takes every input handed to it.
class Press : public MenuItem
{
public:
    Press(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
        : MenuItem(context, parent, desc, node, 0)
    {
    }
    // Taking every input ends the search at this part, so the count shows whether it was asked and
    // how often.
    bool HandleInput(UserInput&) override
    {
        ++inputs;
        return true;
    }
    void Activate() override { ++activations; }
    int inputs = 0;
    int activations = 0;
};

// The factory calls this for parts whose name starts with press, such as press_ok.
std::shared_ptr<MenuItem> MakePress(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
{
    return std::make_shared<Press>(context, parent, desc, node);
}

class MenuTest : public ::testing::Test
{
protected:
    // The bundle and the factory entry are shared by the whole suite. The entry must exist before
    // the first menu is built, or the press parts wouldn't become Press widgets.
    static void SetUpTestSuite()
    {
        s_bundle = new test::LayoutBundle("Menus/test", kMenus);
        MenuItemFactory::Register("press", &MakePress);
    }
    static void TearDownTestSuite()
    {
        delete s_bundle;
        s_bundle = nullptr;
    }
    // The setting is registered anew for each test with a scale of 0, so a change made by one test
    // doesn't carry over. Menus read it, so it has to exist before one is opened.
    void SetUp() override
    {
        s_bundle->Mount();
        SettingsHandler::Create().Register("Screen.SafeAreaScale", "", Variant(0.0f), SettingsHandler::kTemporary,
                                           SettingsHandler::kInternal);
    }
    // Menus opened in a test body are gone by now, while the fixture's members outlive the
    // settings.
    void TearDown() override { SettingsHandler::Destroy(); }

    std::shared_ptr<Menu> Open(const char* sprite, const char* file = "Menus/test")
    {
        return std::make_shared<Menu>(&m_components, file, sprite);
    }

    static void Run(Menu& menu, int frames)
    {
        for (int i = 0; i < frames; ++i)
            menu.Update(test::Tick(0.1f));
    }

    static test::LayoutBundle* s_bundle;
    test::ScopedScreen m_screen{fpRect(0, 0, 1000, 500), 1000, 500};
    // The asset handler has to come before the components, which keep its address.
    AssetHandler m_assets;
    MenuComponents m_components{&m_assets, nullptr, nullptr, nullptr, "", ""};
    test::LogCapture m_log;
};

test::LayoutBundle* MenuTest::s_bundle = nullptr;

TEST_F(MenuTest, TheSafeAreaShrinksTheMenuAndMovesAlignedChildren)
{
    const auto menu = Open("menu");
    const auto corner = menu->FindChildByName("panel_corner");
    ASSERT_TRUE(corner);
    // A tick of zero length applies the layout without advancing the animation.
    menu->Update(test::Tick(0.0f));
    EXPECT_FLOAT_EQ(corner->GetScreenRect().x, 900.0f);

    // A scale of 0.1 takes 10 percent off each dimension, half on each side: 1000 loses 100 and
    // starts at 50, 500 loses 50 and starts at 25. The corner part follows the whole negative
    // growth, from 900 to 800 within the menu, and its right edge is 50 + 800 + 100 = 950, the
    // same as the menu's.
    SettingsHandler::Instance()->Set("Screen.SafeAreaScale", Variant(0.1f));
    menu->Update(test::Tick(0.0f));
    const fpRect& area = menu->GetScreenRect();
    EXPECT_FLOAT_EQ(area.x, 50.0f);
    EXPECT_FLOAT_EQ(area.y, 25.0f);
    EXPECT_FLOAT_EQ(area.width, 900.0f);
    EXPECT_FLOAT_EQ(area.height, 450.0f);
    EXPECT_FLOAT_EQ(corner->GetScreenRect().x - area.x, 800.0f) << "moved by -100 within the menu";
    EXPECT_FLOAT_EQ(corner->GetScreenRect().y - area.y, 350.0f) << "moved by -50 within the menu";
    EXPECT_FLOAT_EQ(corner->GetScreenRect().Right(), area.Right()) << "it keeps to the corner";
}

TEST_F(MenuTest, IntroThenIdleThenOutroThenClosedOnce)
{
    const auto menu = Open("menu");
    int closings = 0;
    menu->onClosed = [&] { ++closings; };
    EXPECT_EQ(menu->GetAnimationName(), "intro");
    // Four ticks take the intro from frame 0 to 4, and its end starts the idle loop.
    Run(*menu, 4);
    EXPECT_EQ(menu->GetAnimationName(), "idle");
    EXPECT_TRUE(menu->IsAnimationPlaying());

    menu->Close();
    // The second call must not restart the outro or report the closing twice.
    menu->Close();
    EXPECT_TRUE(menu->IsClosing());
    UserInput input;
    input.GetAction("menu_accept").flags = kActionPressed;
    // The menu claims the input although nothing acts on it, so it doesn't go on to whatever lies
    // behind.
    EXPECT_TRUE(menu->HandleInput(input));
    EXPECT_EQ(menu->FindChild<Press>("press_ok")->activations, 0) << "input is swallowed while closing";
    Run(*menu, 4);
    EXPECT_TRUE(menu->closed);
    EXPECT_EQ(closings, 1);
    // The closing state stays set after the outro has finished, so a late Close finds nothing more
    // to do.
    EXPECT_TRUE(menu->IsClosing());
    menu->Close();
    Run(*menu, 10);
    EXPECT_EQ(closings, 1);
}

TEST_F(MenuTest, FocusStartsOnTheFirstFocusablePartAndAcceptGoesToIt)
{
    const auto menu = Open("menu");
    Press* press = menu->FindChild<Press>("press_ok");
    ASSERT_TRUE(press);
    // The focus is there without an Update. The panel comes first in the layout but can't take it,
    // so it goes to the press part.
    EXPECT_EQ(menu->navigation->GetFocused().get(), press);
    UserInput input;
    input.GetAction("menu_accept").flags = kActionPressed;
    EXPECT_TRUE(menu->HandleInput(input));
    // A count of one also shows that the part isn't asked again by the ordinary walk over the
    // children.
    EXPECT_EQ(press->inputs, 1) << "the focused child is asked first";
}

TEST_F(MenuTest, ALayoutWithoutIntroNeverGoesIdleAndClosesAtOnce)
{
    const auto menu = Open("plain");
    EXPECT_FALSE(menu->IsAnimationPlaying());
    Run(*menu, 12);
    EXPECT_FALSE(menu->IsAnimationPlaying());
    // Without an outro there is nothing to wait for: the menu is closed within the call and never
    // enters the closing state.
    menu->Close();
    EXPECT_TRUE(menu->closed);
    EXPECT_FALSE(menu->IsClosing());
}

// Widgets make sprites from their layout's set through their nodes' plain pointers, so a flush of the cache
// between levels must not free the set of a menu that is still open.
TEST_F(MenuTest, AnOpenMenuKeepsItsLayoutSetThroughAFlushOfTheCache)
{
    auto menu = Open("menu");
    // This pointer doesn't own the set. It is good only while the menu holds the set and must not
    // be followed after the second flush.
    const SpriteManager* set = menu->GetLayoutNode()->manager;
    m_assets.Flush(0);
    EXPECT_EQ(m_assets.Find<SpriteManager>(const_string_ref("Menus/test"), true).get(), set);
    EXPECT_NE(set->CreateSprite("menu"), nullptr);

    menu.reset();
    m_assets.Flush(0);
    EXPECT_EQ(m_assets.Find<SpriteManager>(const_string_ref("Menus/test"), true), nullptr)
        << "a closed menu lets it go";
}

TEST_F(MenuTest, AMissingSetOrSpriteGivesAnEmptyMenuThatStillCloses)
{
    // The first pair names a missing sprite in an existing set, the second a missing set. Both
    // must survive an update and a draw, and both must leave the missing name in the log.
    for (const auto& [file, sprite] : {std::pair{"Menus/test", "nope"}, std::pair{"Menus/none", "menu"}}) {
        const auto menu = Open(sprite, file);
        EXPECT_TRUE(menu->GetChildren().empty()) << file;
        EXPECT_EQ(menu->screen, 0) << file;
        menu->Update(test::Tick(0.1f));
        DrawContext context;
        menu->Draw(context);
        menu->Close();
        EXPECT_TRUE(menu->closed) << file;
    }
    EXPECT_TRUE(m_log.Has({"nope"}));
    EXPECT_TRUE(m_log.Has({"Menus/none"}));
}

TEST_F(MenuTest, ABottomScreenLayoutGoesToTheSecondaryScreenAndDrawsOnlyThere)
{
    Screen::SetScreens({Screen(fpRect(0, 0, 1000, 500), 1000, 500), Screen(fpRect(0, 0, 400, 300), 400, 300)});
    const auto lower = Open("lower");
    EXPECT_EQ(lower->screen, 1);
    EXPECT_FLOAT_EQ(lower->GetReferenceRect().width, 400.0f);
    const auto upper = Open("plain");
    DrawContext context;
    // The pass is for screen 1 while this menu belongs to screen 0, so Draw must return before it
    // touches the rectangle set below.
    context.screenIndex = 1;
    upper->GetLayoutNode()->placement = fpVector2(7, 7);
    upper->SetScreenRect(fpRect(1, 1, 1, 1));
    upper->Draw(context);
    EXPECT_FLOAT_EQ(upper->GetScreenRect().x, 1.0f) << "another screen's pass leaves the menu alone";
}

TEST_F(MenuTest, TheScreenFilterHidesThePointerFromMenusOffTheTouchScreen)
{
    Screen::SetScreens({Screen(fpRect(0, 0, 1000, 500), 1000, 500), Screen(fpRect(0, 0, 400, 300), 400, 300)});
    const auto lower = Open("lower");
    const auto upper = Open("plain");
    UserInput input;
    input.pointer.pressed = input.pointer.tap = input.pointer.hover = input.pointer.slide = true;
    {
        // The filter clears the pointer flags while it lives and puts them back when it is
        // destroyed, which is why each one has its own block. The input has to outlive it.
        const ScreenInputFilter filter(*lower, input);
        EXPECT_FALSE(input.pointer.pressed || input.pointer.tap || input.pointer.hover || input.pointer.slide);
    }
    EXPECT_TRUE(input.pointer.pressed && input.pointer.tap && input.pointer.hover && input.pointer.slide);
    {
        // The menu on the first screen keeps its pointer, so the filter leaves the input as it is.
        const ScreenInputFilter filter(*upper, input);
        EXPECT_TRUE(input.pointer.pressed);
    }
}

TEST_F(MenuTest, AnEmptyScreenMenuCoversItsScreen)
{
    // Built from a screen index instead of a layout, the menu has no children to focus, hence the
    // index of -1. With a safe area scale of 0 it covers the full 1000 x 500.
    const Menu menu(&m_components, 0);
    EXPECT_FLOAT_EQ(menu.GetScreenRect().width, 1000.0f);
    EXPECT_EQ(menu.navigation->GetFocusedIndex(), -1);
    const fpRect visible = GetScreenRect(0);
    EXPECT_FLOAT_EQ(visible.height, 500.0f);
}

} // namespace
} // namespace vek
