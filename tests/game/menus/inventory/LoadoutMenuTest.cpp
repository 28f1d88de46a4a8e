/*
 * Drives the loadout menu as a player would, through clicks on slots, key presses, the indicator
 * bar and the confirm popup, and checks the campaign data that results. Open builds the menu over
 * the fixture's campaign, where Ava and Bosun fill the first two rows, and records its callbacks
 * in ran. OpenSlot and Choose then form one edit: the slot opens an inventory, the chosen id is
 * written to the campaign, and the inventory closes over the following frames. Leaving the menu
 * also takes frames, so the tests run the menu before they look at ran.
 */
#include "game/menus/inventory/LoadoutMenu.h"

#include "engine/ui/indicators/IndicatorBar.h"
#include "game/menus/inventory/InventoryMenu.h"
#include "game/menus/inventory/LoadoutButton.h"
#include "game/menus/inventory/LoadoutRow.h"

#include "InventoryMenusFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class LoadoutMenuTest : public test::InventoryMenusFixture
{
protected:
    void TearDown() override
    {
        // The menu holds a pointer to the HUD components, which the base class destroys in its own
        // TearDown, so the menu has to go first.
        m_loadout.reset();
        test::InventoryMenusFixture::TearDown();
    }

    LoadoutMenu& Open(int32_t rows)
    {
        m_loadout = std::make_shared<LoadoutMenu>(m_hud.get(), *session, rows);
        // An image loader that does nothing keeps the info screen from fetching pictures during
        // the test.
        m_loadout->GetInfoScreen().SetImageLoader([](const std::string&, auto) {});
        m_loadout->onConfirmed = [this] { ran.push_back("confirmed"); };
        m_loadout->onCancelled = [this] { ran.push_back("cancelled"); };
        m_loadout->onClosed = [this] { ran.push_back("closed"); };
        RunMenu(*m_loadout, 1);
        return *m_loadout;
    }
    LoadoutRow& Row(size_t index) const { return *m_loadout->GetRows().at(index); }
    LoadoutButton& Slot(size_t row, int32_t slot) const { return Row(row).GetButton(slot); }
    const IndicatorBarEntry& Entry(size_t index) const
    {
        return m_loadout->GetIndicatorBar()->GetEntries().at(index);
    }
    // Two taps on the slot: the inventory for it opens.
    InventoryMenu& OpenSlot(size_t row, int32_t slot)
    {
        Slot(row, slot).Click();
        Slot(row, slot).Click();
        EXPECT_NE(m_loadout->GetInventory(), nullptr);
        return *m_loadout->GetInventory();
    }
    // Chooses the entry in the open inventory, then lets it close.
    void Choose(uint32_t id)
    {
        // Calls the inventory's callback directly, as if its entry had been chosen, so the test
        // needs no button for the id. The 40 frames let the inventory close, after which the menu
        // no longer returns it.
        m_loadout->GetInventory()->onItemChosen(id);
        RunMenu(*m_loadout, 40);
        EXPECT_EQ(m_loadout->GetInventory(), nullptr);
    }
    // Needs a crew member with a loadout record: the fixture gives one to Ava and Bosun, but none
    // to Marlow.
    const Loadout& LoadoutOf(uint32_t crewId) const
    {
        const ItemCollection& items = persistent->Items;
        return *items.FindLoadout(ItemCollection::GetName(items.Crew, crewId));
    }

    std::shared_ptr<LoadoutMenu> m_loadout;
    std::vector<std::string> ran;
};

TEST_F(LoadoutMenuTest, EachRowShowsItsCrewMemberAndWhatItCarries)
{
    LoadoutMenu& menu = Open(3);
    ASSERT_EQ(menu.GetRows().size(), 3u);
    EXPECT_EQ(Row(0).crewId, ava);
    EXPECT_EQ(Row(1).crewId, bosun);
    // The party has two members, so the third place stays empty although Marlow is at home.
    EXPECT_EQ(Row(2).crewId, 0u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Row(i).GetRect().y, 10.0f + static_cast<float>(i) * Row(0).GetRect().height, 0.01f);
    // A free slot of a placed crew member shows the symbol for its kind, while a row without a
    // crew member shows nothing in its slots. Bosun's vest is in the second utility slot, so the
    // weapon and hat slots are the free ones here.
    const struct
    {
        size_t row;
        int32_t slot;
        const char* shown;
    } cases[] = {
        {0, kSlotCrew, "Portraits/ava_icon"},
        {0, kSlotWeapon, "Characters/Weapons/rifle"},
        {0, kSlotUtility2, "Icons/Symbols/icon_utility"},
        {1, kSlotWeapon, "Icons/Symbols/icon_weapon"},
        {1, kSlotHat, "Icons/Symbols/icon_hat"},
        {2, kSlotCrew, ""},
        {2, kSlotWeapon, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Slot(c.row, c.slot).GetShownName(), c.shown) << c.row << "/" << c.slot;
    EXPECT_TRUE(Row(0).IsSelected());
    EXPECT_FALSE(Row(1).IsSelected());
}

TEST_F(LoadoutMenuTest, AFirstTapSelectsASecondOpensTheInventoryForTheSlot)
{
    LoadoutMenu& menu = Open(3);
    // The menu opens with row 0 selected, so this first click has to move the selection and must
    // not open anything yet.
    Slot(1, kSlotUtility1).Click();
    EXPECT_EQ(menu.GetSelection().row, 1);
    EXPECT_EQ(menu.GetSelection().slot, kSlotUtility1);
    EXPECT_EQ(menu.GetInventory(), nullptr);
    EXPECT_TRUE(Row(1).IsSelected());
    EXPECT_FALSE(Row(0).IsSelected());
    InventoryMenu& inventory = OpenSlot(1, kSlotUtility1);
    EXPECT_EQ(inventory.mode, InventoryListing::kUtilities1);
    EXPECT_EQ(inventory.openingContext, InventoryListing::kOpenedForSlot);
    EXPECT_TRUE(inventory.listing.Has(InventoryListing::kChoose));

    // An empty place offers only its crew slot.
    Slot(2, kSlotWeapon).Click();
    Slot(2, kSlotWeapon).Click();
    EXPECT_EQ(menu.GetInventory(), nullptr);
    EXPECT_EQ(OpenSlot(2, kSlotCrew).mode, InventoryListing::kCrewMembers);
}

TEST_F(LoadoutMenuTest, WhatIsChosenFollowsTheEquipRules)
{
    LoadoutMenu& menu = Open(3);
    OpenSlot(1, kSlotWeapon);
    // Ava carries the pistol at this point. Choosing it for Bosun has to clear her slot as well,
    // and both rows must show the change.
    Choose(pistol);
    EXPECT_EQ(LoadoutOf(bosun).Weapon, pistol);
    EXPECT_EQ(LoadoutOf(ava).Weapon, 0u) << "a weapon is carried once";
    EXPECT_EQ(Slot(1, kSlotWeapon).GetShownName(), "Characters/Weapons/rifle");
    EXPECT_EQ(Slot(0, kSlotWeapon).GetShownName(), "Icons/Symbols/icon_weapon");

    OpenSlot(1, kSlotHat);
    Choose(bowler);
    EXPECT_EQ(LoadoutOf(bosun).Hat, bowler);
    EXPECT_EQ(LoadoutOf(ava).Hat, bowler) << "a hat is worn by many";

    // Marlow into the empty place, then into Ava's: the two swap.
    OpenSlot(2, kSlotCrew);
    Choose(marlow);
    EXPECT_EQ(Row(2).crewId, marlow);
    OpenSlot(0, kSlotCrew);
    // Marlow already stands in row 2, so choosing him for row 0 sends Ava there rather than
    // placing him twice.
    Choose(marlow);
    EXPECT_EQ(Row(0).crewId, marlow);
    EXPECT_EQ(Row(2).crewId, ava);
    EXPECT_EQ(menu.GetSelection().row, 0);

    // Removing on the crew slot empties the place.
    Entry(LoadoutMenu::kRemoveEntry).click();
    EXPECT_EQ(Row(0).crewId, 0u);
    EXPECT_EQ(Slot(0, kSlotCrew).GetShownName(), "");
}

TEST_F(LoadoutMenuTest, TheKeysMoveTheSelectionWithWrapAround)
{
    LoadoutMenu& menu = Open(3);
    const struct
    {
        const char* key;
        int32_t row, slot;
    } steps[] = {
        {"menu_left", 0, 4}, {"menu_right", 0, 0}, {"menu_up", 2, 0},
        {"menu_down", 0, 0}, {"menu_down", 1, 0},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(PressOn(menu, step.key));
        EXPECT_EQ(menu.GetSelection().row, step.row) << step.key;
        EXPECT_EQ(menu.GetSelection().slot, step.slot) << step.key;
        EXPECT_TRUE(Row(static_cast<size_t>(step.row)).IsSelected());
    }
    // Bosun has no weapon: nothing to remove there.
    EXPECT_TRUE(PressOn(menu, "menu_right"));
    // The selection is now on row 1, slot 1. The remove entry follows it and is frozen as long as
    // the slot is empty.
    EXPECT_FALSE(menu.IsSlotFilled());
    EXPECT_TRUE(Entry(LoadoutMenu::kRemoveEntry).frozen);
    EXPECT_TRUE(PressOn(menu, "menu_left"));
    EXPECT_TRUE(menu.IsSlotFilled());
}

TEST_F(LoadoutMenuTest, DoneAsksWithTheFirstGapAndLocksWhenTheCrewIsShort)
{
    const struct
    {
        const char* name;
        int32_t rows;
        std::string gap;
        // The lock depends on the number of crew members owned, not on those placed: three for
        // four places can never fill the crew, so the confirm button waits 2 seconds. With three
        // places Marlow could still be added, so there is no wait.
        float lock;
    } cases[] = {
        {"three crew members for four places", 4, "You have fewer crew members than places.", 2.0f},
        {"three crew members, one left home", 3, "A place in the crew is empty.", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu is opened anew for each case, so popups left from the last one are removed to
        // make the newest popup this menu's own.
        ClearPopups();
        LoadoutMenu& menu = Open(c.rows);
        Entry(LoadoutMenu::kDoneEntry).click();
        ASSERT_TRUE(HasPopup());
        const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
        EXPECT_EQ(popup->GetText(), "Start the mission with this crew?\nNote: " + c.gap);
        EXPECT_EQ(popup->GetButtons().size(), 2u);
        EXPECT_FLOAT_EQ(popup->GetConfirmDelay(), c.lock);
        // Result 0 declines and returns to the loadout; the tests below use 1 to confirm.
        Answer(0);
        EXPECT_FALSE(menu.IsClosing()) << "back to the loadout";
        EXPECT_EQ(menu.GetConfirmPopup(), nullptr);
    }
}

TEST_F(LoadoutMenuTest, ConfirmingSendsTheCrewAndStoresItsOrder)
{
    LoadoutMenu& menu = Open(3);
    OpenSlot(2, kSlotCrew);
    Choose(marlow);
    Entry(LoadoutMenu::kDoneEntry).click();
    Answer(1);
    EXPECT_TRUE(menu.IsConfirmed());
    EXPECT_TRUE(world->LoadoutsChanged);
    // The party started as Ava and Bosun. Confirming writes the rows back in their order, with
    // Marlow from the third.
    EXPECT_EQ(Items().Party, (std::vector<uint32_t>{ava, bosun, marlow}));
    RunMenu(menu, 40);
    EXPECT_EQ(ran, (std::vector<std::string>{"confirmed", "closed"}));
}

TEST_F(LoadoutMenuTest, ConfirmingWithoutCrewLeavesTheMenuOpen)
{
    // The party is emptied before the menu opens, because the rows are filled from it at that
    // point.
    Items().Party.clear();
    LoadoutMenu& menu = Open(2);
    EXPECT_TRUE(Entry(LoadoutMenu::kDoneEntry).frozen);
    // The done entry is frozen without a crew, so the handler is called directly to reach the
    // popup. Even a confirmed answer must then not start the mission: no callback runs and the
    // menu stays open.
    menu.OnDone();
    Answer(1);
    RunMenu(menu, 40);
    EXPECT_FALSE(menu.IsConfirmed());
    EXPECT_FALSE(menu.closed);
    EXPECT_TRUE(ran.empty());
}

TEST_F(LoadoutMenuTest, CancelKeepsTheEditsAndRunsOnlyTheCancelledCallback)
{
    LoadoutMenu& menu = Open(2);
    OpenSlot(1, kSlotUtility1);
    Choose(medkit);
    EXPECT_TRUE(PressOn(menu, "menu_cancel"));
    EXPECT_TRUE(world->LoadoutsChanged);
    RunMenu(menu, 40);
    EXPECT_EQ(ran, (std::vector<std::string>{"cancelled", "closed"}));
    // The choice was written to the campaign when it was made, and cancelling does not take it
    // back: the medkit stays with Bosun and away from Ava.
    EXPECT_EQ(LoadoutOf(bosun).Utility1, medkit);
    EXPECT_EQ(LoadoutOf(ava).Utility1, 0u) << "a utility is carried once in the crew";
}

} // namespace
} // namespace vek
