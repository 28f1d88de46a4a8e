/*
 * Drives a menu of three buttons through clicks and simulated key presses, and watches which
 * callbacks run, which sound cues are recorded and whether the menu is closing. The fixture builds
 * the HUD components first, because the menu is constructed over a raw pointer to them, and gives
 * each test a new menu. Key presses go through HandleInput, whose result tells whether the menu
 * took the action.
 */
#include "game/menus/items/ItemsMenu.h"

#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarButton.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/hud/GameUIComponents.h"

#include "../../hud/HudFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class ItemsMenuTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        m_hud = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
        menu = std::make_shared<ItemsMenu>(m_hud.get());
    }
    void TearDown() override
    {
        // The menu holds a raw pointer to m_hud, so it is released first, and both go before the
        // base fixture's own teardown runs.
        menu.reset();
        m_hud.reset();
        HudFixture::TearDown();
    }
    bool Press(const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        return menu->HandleInput(input);
    }
    // Counts the cues instead of looking for one, so a cue played twice fails the test.
    long CancelCues() const { return std::count(cues.cues.begin(), cues.cues.end(), "menu_cancel"); }

    std::unique_ptr<GameUIComponents> m_hud;
    std::shared_ptr<ItemsMenu> menu;
};

TEST_F(ItemsMenuTest, ItsThreeButtonsCallTheCallbacksTheOpenerSetLater)
{
    ASSERT_EQ(menu->buttons.size(), 3u);
    EXPECT_EQ(menu->buttons[0]->GetTextId(), "menu_items_inventory");
    EXPECT_EQ(menu->buttons[1]->GetTextId(), "menu_items_character");
    EXPECT_EQ(menu->buttons[2]->GetTextId(), "menu_items_hats");
    std::vector<std::string> ran;
    // Unset callbacks do nothing.
    for (const auto& button : menu->buttons)
        button->Click();
    EXPECT_TRUE(ran.empty());
    // The buttons were already built and clicked by now, so they must look the callbacks up at
    // click time and not copy them when the menu is made.
    menu->onInventory = [&ran] { ran.push_back("inventory"); };
    menu->onCharacter = [&ran] { ran.push_back("character"); };
    menu->onHats = [&ran] { ran.push_back("hats"); };
    for (const auto& button : menu->buttons)
        button->Click();
    EXPECT_EQ(ran, (std::vector<std::string>{"inventory", "character", "hats"}));
    EXPECT_FALSE(menu->IsClosing());
    // The first button has the focus: accept opens the items.
    ran.clear();
    EXPECT_TRUE(Press("menu_accept"));
    EXPECT_EQ(ran, std::vector<std::string>{"inventory"});
}

TEST_F(ItemsMenuTest, CancelByKeyOrByItsEntryPlaysTheCueOnceAndCloses)
{
    IndicatorBar* bar = menu->FindChild<IndicatorBar>("indicatorbar_bot");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetEntries().size(), 1u);
    for (const char* way : {"key", "entry"}) {
        SCOPED_TRACE(way);
        // Each way needs a new menu, because the pass before leaves its menu closing and a closing
        // menu ignores a cancel.
        menu = std::make_shared<ItemsMenu>(m_hud.get());
        cues.cues.clear();
        if (std::string(way) == "key")
            EXPECT_TRUE(Press("menu_cancel"));
        else {
            // The bar makes its buttons in its update.
            menu->Update(UpdateInfo{test::kHudFrame, 0.0, false});
            menu->FindChild<IndicatorBar>("indicatorbar_bot")->GetButtons().at(0)->Click();
        }
        EXPECT_TRUE(menu->IsClosing());
        EXPECT_EQ(CancelCues(), 1);
        // Closing, it swallows everything.
        EXPECT_TRUE(Press("menu_cancel"));
        EXPECT_TRUE(Press("menu_accept"));
        EXPECT_EQ(CancelCues(), 1);
    }
}

} // namespace
} // namespace vek
