/*
 * Drives a whole inventory menu through taps, keys, indicator entries and popups, and checks what
 * it does to the campaign. Open builds the menu for a mode and context, records the ids it reports
 * as chosen and runs a first frame; the small helpers then read its buttons, focus and status
 * text. The campaign comes from the base fixture, so items and capacity are set before Open and
 * the effects of a sale or a sort are read back from it afterwards.
 */
#include "game/menus/inventory/InventoryMenu.h"

#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuNavigation.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/crew/StatusBar.h"
#include "game/menus/inventory/InventoryScrollArea.h"
#include "game/menus/inventory/LoadoutButton.h"

#include "InventoryMenusFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using L = InventoryListing;

class InventoryMenuTest : public test::InventoryMenusFixture
{
protected:
    void TearDown() override
    {
        // The menu was created with a raw pointer to the fixture's HUD, so it is released before
        // the base class tears its own things down.
        m_inventory.reset();
        test::InventoryMenusFixture::TearDown();
    }

    // Returns a reference into m_inventory, which holds good until the next Open or the end of the
    // test.
    InventoryMenu& Open(int32_t mode, int32_t context, uint32_t crewId = 0)
    {
        m_inventory = InventoryMenu::Create(m_hud.get(), *session, nullptr, mode, context, crewId);
        // A loader that does nothing keeps the info screen from fetching images, which these tests
        // do not look at.
        m_inventory->GetInfoScreen().SetImageLoader([](const std::string&, auto) {});
        m_inventory->onItemChosen = [this](uint32_t& id) { chosen.push_back(id); };
        RunMenu(*m_inventory, 1);
        return *m_inventory;
    }
    LoadoutButton& ButtonAt(size_t index) const { return *m_inventory->GetButtons().at(index); }
    // Finds the focused button by comparing pointers. With no focus in the grid it returns the
    // number of buttons, which is no valid index and so fails a comparison with one.
    size_t FocusedIndex() const
    {
        const auto& buttons = m_inventory->GetButtons();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].get() == m_inventory->GetFocused())
                return i;
        return buttons.size();
    }
    const IndicatorBarEntry& Entry(size_t index) const
    {
        return m_inventory->GetIndicatorBar()->GetEntries().at(index);
    }
    std::string StatusText() const { return m_inventory->GetStatusBar()->GetInfoText(); }
    // Called before Open, so that the grid is built with the added items in it.
    void AddItems(const char* name, int count)
    {
        for (int i = 0; i < count; ++i)
            Items().AddName(Items().Inventory, name);
    }

    std::shared_ptr<InventoryMenu> m_inventory;
    std::vector<uint32_t> chosen;
};

// The fixture's six items and the scatter gun make seven, and a limit of 10 adds three empty
// places. These can take the focus like an item, but they freeze both choosing and selling.
TEST_F(InventoryMenuTest, SevenItemsInTenPlacesShowThreeEmptyPlacesOnWhichNothingIsChosen)
{
    AddItems("scatter_gun", 1);
    Items().Inventory.SizeLimit = 10;
    InventoryMenu& menu = Open(L::kAllItems, L::kOpenedForSlot);
    ASSERT_EQ(menu.GetButtons().size(), 10u);
    const fpRect grid = menu.GetGrid()->GetScreenRect();
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ButtonAt(i).IsEmptyPlace(), i >= 7);
        // Four columns of 240 x 150, centred in the grid's width.
        const fpRect own = ButtonAt(i).GetRect();
        // Index 6 stands in column 2 of row 1, so it lies 480 to the right of the left margin and
        // 150 down.
        EXPECT_NEAR(own.x, (grid.width - 960.0f) / 2.0f + static_cast<float>(i % 4) * 240.0f, 0.01f);
        EXPECT_NEAR(own.y, static_cast<float>(i / 4) * 150.0f, 0.01f);
    }
    EXPECT_EQ(FocusedIndex(), 0u);
    EXPECT_FALSE(Entry(InventoryMenu::kChooseEntry).frozen);
    ButtonAt(8).Click();
    EXPECT_EQ(FocusedIndex(), 8u) << "a tap focuses";
    EXPECT_TRUE(Entry(InventoryMenu::kChooseEntry).frozen);
    EXPECT_TRUE(Entry(InventoryMenu::kSellEntry).frozen);
    // Choosing is tried both ways, by a second tap on the focused place and through the indicator
    // bar, because each could report an id on its own.
    ButtonAt(8).Click();
    Entry(InventoryMenu::kChooseEntry).click();
    EXPECT_TRUE(chosen.empty()) << "an empty place is never chosen";
}

// With Ava's weapon slot open, the first tap on a button moves the focus and the second reports
// its id through onItemChosen. A frozen button follows the first half of that rule only.
TEST_F(InventoryMenuTest, AFirstTapFocusesASecondChoosesAndAFrozenItemIsOnlyLookedAt)
{
    InventoryMenu& menu = Open(L::kWeapons, L::kOpenedForSlot, ava);
    // The pistol is Ava's: it is current and focused from the start.
    EXPECT_EQ(ButtonAt(0).itemId, pistol);
    EXPECT_TRUE(ButtonAt(0).IsCurrent());
    EXPECT_EQ(FocusedIndex(), 0u);
    ButtonAt(1).Click();
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(FocusedIndex(), 1u);
    ButtonAt(1).Click();
    EXPECT_EQ(chosen, std::vector<uint32_t>{rifle});

    // The launcher is of a class Ava cannot use: frozen, focusable, its reason in the status bar.
    LoadoutButton& wrongClass = ButtonAt(2);
    EXPECT_EQ(wrongClass.itemId, launcher);
    EXPECT_TRUE(wrongClass.frozen);
    wrongClass.Click();
    RunMenu(menu, 1);
    EXPECT_EQ(FocusedIndex(), 2u);
    EXPECT_EQ(StatusText(), "This crew member cannot use this kind of weapon.");
    EXPECT_TRUE(Entry(InventoryMenu::kChooseEntry).frozen);
    // Neither the second tap nor the choose entry gets past the frozen launcher, so the rifle
    // remains the only id recorded.
    wrongClass.Click();
    Entry(InventoryMenu::kChooseEntry).click();
    EXPECT_EQ(chosen.size(), 1u);
    // The rifle is usable, so focusing it again has to clear the reason left by the launcher.
    ButtonAt(1).Click();
    RunMenu(menu, 1);
    EXPECT_EQ(StatusText(), "");
}

// Down from index 3 would lead to index 7, which does not exist, so the focus stays. Down from 1
// reaches 5, and up from 0 wraps to 4 in the last row.
TEST_F(InventoryMenuTest, TheKeysFollowTheGridRule)
{
    // Six items in four columns: two rows, the second of two.
    InventoryMenu& menu = Open(L::kAllItems, L::kOpenedToView);
    ASSERT_EQ(menu.GetButtons().size(), 6u);
    const struct
    {
        const char* key;
        size_t from;
        size_t to;
    } cases[] = {
        {"menu_right", 0, 1}, {"menu_left", 0, 5}, {"menu_right", 5, 0}, {"menu_down", 1, 5},
        {"menu_up", 0, 4},    {"menu_down", 3, 3}, {"menu_up", 2, 2},    {"menu_right", 3, 4},
    };
    for (const auto& c : cases) {
        // Each case sets its own starting point, so the cases do not depend on where the last one
        // ended. The third taps a button that already has the focus, which chooses nothing because
        // the menu was opened only to view.
        ButtonAt(c.from).Click();
        ASSERT_EQ(FocusedIndex(), c.from);
        // The press counts as handled even when the focus stays where it was.
        EXPECT_TRUE(PressOn(menu, c.key));
        EXPECT_EQ(FocusedIndex(), c.to) << c.key << " from " << c.from;
    }
}

// Six items and six more gold bars make twelve against a limit of 10, so two have to go. Until
// then the cancel entry is hidden and the cancel key does nothing; after the second sale only
// continuing is left.
TEST_F(InventoryMenuTest, OverCapacityItCannotBeLeftUntilEnoughIsSold)
{
    AddItems("gold_bar", 6);
    Items().Inventory.SizeLimit = 10;
    InventoryMenu& menu = Open(L::kAllItems, L::kOpenedByLootFlow);
    EXPECT_EQ(menu.GetButtons().size(), 12u);
    EXPECT_TRUE(Entry(InventoryMenu::kCancelEntry).hidden);
    EXPECT_TRUE(Entry(InventoryMenu::kSellEntry).toggled);
    EXPECT_EQ(StatusText(), "2 items too many: sell them to go on.");
    // The tutorial is offered once.
    EXPECT_EQ(GetPopupStack().size(), 1u);
    ClearPopups();
    RunMenu(menu, 3);
    EXPECT_FALSE(HasPopup());
    // The key is taken by the menu, yet 40 frames later it is still open. The same key and the
    // same wait do close it at the end of the test, which shows that the wait is long enough.
    EXPECT_TRUE(PressOn(menu, "menu_cancel"));
    RunMenu(menu, 40);
    EXPECT_FALSE(menu.closed) << "cancel is barred";

    const int32_t money = persistent->Money;
    // The last seven buttons are gold bars. Selling index 11 moves the focus to the bar before it,
    // so the second confirmation sells another bar without a new tap.
    ButtonAt(11).Click();
    // Confirming directly leaves out the question popup, which the next test covers.
    menu.OnSellConfirmed();
    EXPECT_EQ(StatusText(), "One item too many: sell it to go on.");
    EXPECT_FALSE(menu.IsContinueOnly());
    menu.OnSellConfirmed();
    // Each bar brings 150, half of a cost of 300.
    EXPECT_EQ(persistent->Money, money + 300) << "two gold bars at half their cost";
    EXPECT_EQ(CueCount("sell_item"), 2);
    EXPECT_TRUE(world->LoadoutsChanged);
    EXPECT_TRUE(menu.IsContinueOnly());
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(Entry(InventoryMenu::kChooseEntry).textId, "continue");
    EXPECT_FALSE(Entry(InventoryMenu::kChooseEntry).hidden);
    for (size_t entry : {InventoryMenu::kCancelEntry, InventoryMenu::kSellEntry, InventoryMenu::kInfoEntry})
        EXPECT_TRUE(Entry(entry).hidden) << entry;
    EXPECT_FALSE(HasPopup()) << "the tutorial was shown already";
    EXPECT_TRUE(PressOn(menu, "menu_cancel"));
    RunMenu(menu, 40);
    EXPECT_TRUE(menu.closed);
}

// The items stand in the order pistol, rifle, launcher, medkit, vest, gold. Three sales from index
// 3 on show the focus going to the next item twice and then, with nothing after the gold, back to
// the launcher.
TEST_F(InventoryMenuTest, SellingAsksFirstThenPaysAndFocusesTheNextItem)
{
    InventoryMenu& menu = Open(L::kAllItems, L::kOpenedToSell);
    ButtonAt(3).Click();
    ASSERT_EQ(ButtonAt(3).itemId, medkit);
    menu.OnSell();
    ASSERT_TRUE(HasPopup());
    const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    EXPECT_EQ(popup->GetTitle(), "Sell item?");
    EXPECT_EQ(popup->GetText(), "Sell Medkit for 30 credits?");
    const int32_t money = persistent->Money;
    // Answer 0 declines and answer 1 confirms. Declining leaves both the money and the six buttons
    // as they were.
    Answer(0);
    EXPECT_EQ(persistent->Money, money) << "no keeps it";
    EXPECT_EQ(menu.GetButtons().size(), 6u);
    menu.OnSell();
    Answer(1);
    EXPECT_EQ(persistent->Money, money + 30);
    EXPECT_FALSE(ItemCollection::ContainsId(Items().Inventory, medkit));
    // A sale also empties the loadout slot that held the item, so no loadout keeps the id of
    // something no longer owned.
    EXPECT_EQ(Items().Loadouts[0].Utility1, 0u) << "Ava's medkit left her loadout";
    ASSERT_EQ(menu.GetButtons().size(), 5u);
    EXPECT_EQ(menu.GetFocused()->itemId, vest) << "the next item";
    // The vest has no price: it goes for nothing. The last item sold, the one before it is focused.
    menu.OnSell();
    Answer(1);
    EXPECT_EQ(persistent->Money, money + 30);
    EXPECT_EQ(menu.GetFocused()->itemId, gold);
    menu.OnSell();
    Answer(1);
    EXPECT_EQ(menu.GetFocused()->itemId, launcher);
    // The cue plays for the vest as well, although it brought no money.
    EXPECT_EQ(CueCount("sell_item"), 3);
}

// The focus follows the item and not the place: the gold bar has index 5 before the sort and index
// 6 after it, behind four weapons and two utilities.
TEST_F(InventoryMenuTest, SortingReordersTheCampaignsListAndKeepsTheFocus)
{
    AddItems("scatter_gun", 1);
    InventoryMenu& menu = Open(L::kAllItems, L::kOpenedToView);
    ButtonAt(5).Click();
    const uint32_t focused = menu.GetFocused()->itemId;
    EXPECT_EQ(Entry(InventoryMenu::kInfoEntry).textId, "inventory_sort");
    Entry(InventoryMenu::kInfoEntry).click();
    // Weapons, then utilities, then the treasure; the grid follows the list.
    const std::vector<ItemPool::Entry>& sorted = Items().Inventory.Entries;
    ASSERT_EQ(sorted.size(), 7u);
    for (size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(Items().IsWeapon(sorted[i].Id), i < 4) << sorted[i].Name;
        EXPECT_EQ(Items().IsUtility(sorted[i].Id), i == 4 || i == 5) << sorted[i].Name;
        EXPECT_EQ(ButtonAt(i).itemId, sorted[i].Id);
    }
    EXPECT_EQ(menu.GetFocused()->itemId, focused);
}

// A newly added item is listed in its pool's NewIds until its button has been focused and a frame
// has run. The hat lies in another pool that this menu does not show, so its mark must survive.
TEST_F(InventoryMenuTest, LookingAtAnEntryMarksItSeenEverywhere)
{
    const uint32_t fresh = Items().AddName(Items().Inventory, "scatter_gun");
    const uint32_t hat = Items().AddName(Items().Hats, "bowler");
    InventoryMenu& menu = Open(L::kAllItems, L::kOpenedToView);
    // The scatter gun was added last and the list is unsorted, so it has the last button.
    LoadoutButton& button = *menu.GetButtons().back();
    EXPECT_TRUE(button.IsNew());
    button.Click();
    RunMenu(menu, 1);
    EXPECT_FALSE(button.IsNew());
    EXPECT_EQ(Items().Inventory.NewIds.count(fresh), 0u);
    EXPECT_EQ(Items().Hats.NewIds.count(hat), 1u) << "what was not looked at stays new";
}

// In this mode the entries are crew members: the one whose slot is open is current, those in the
// party count as equipped, and the third is neither.
TEST_F(InventoryMenuTest, TheCrewListFocusesTheCrewMemberAndOffersItsAbilities)
{
    InventoryMenu& menu = Open(L::kCrewMembers, L::kOpenedForSlot, bosun);
    ASSERT_EQ(menu.GetButtons().size(), 3u);
    EXPECT_EQ(menu.GetFocused()->itemId, bosun);
    EXPECT_TRUE(ButtonAt(0).IsEquipped()) << "Ava is on the mission";
    EXPECT_TRUE(ButtonAt(1).IsCurrent());
    EXPECT_FALSE(ButtonAt(2).IsEquipped());
    // The same indicator entry offers sorting in the item list; crew cannot be sorted, so here it
    // leads to the abilities.
    EXPECT_EQ(Entry(InventoryMenu::kInfoEntry).textId, "inventory_abilities");
    EXPECT_FALSE(Entry(InventoryMenu::kInfoEntry).hidden);
    EXPECT_EQ(menu.FindChild<Label>("label_header")->GetTextId(), "menu_items_character");
}

} // namespace
} // namespace vek
