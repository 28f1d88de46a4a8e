#include "game/mission/crew/ShopSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/crew/StatusBar.h"
#include "game/menus/items/BuyMenu.h"

#include "../../hud/HudFixture.h"

#include <string>

namespace vek {
namespace {

class ShopSimulatorTest : public test::HudFixture
{
protected:
    // The buy menu's info screen loads its pictures in the background.
    void SetUp() override
    {
        HudFixture::SetUp();
        CreateWorkQueues();
        simulator->CreateSimulators();
    }
    void TearDown() override
    {
        System::StopWorkQueues();
        // The simulators before the HUD they talk to, as the game object ends a battle.
        simulator.reset();
        HudFixture::TearDown();
    }
    BuyMenu& Offer(const char* name, int32_t price, const std::string& reasonId = "")
    {
        bought = 0;
        simulator->GetShopSimulator().Offer(name, price, reasonId, [this] { ++bought; });
        const auto menu = ui->GetSlots().GetAs<BuyMenu>(ModalSlot::Buy);
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    static std::string Text(const BuyMenu& menu, const char* label)
    {
        return menu.FindChild<Label>(label)->GetDisplayText();
    }
    static std::string Reason(const BuyMenu& menu)
    {
        return menu.FindChild<StatusBar>("statusbar_top")->GetInfoText();
    }

    int bought = 0;
};

TEST_F(ShopSimulatorTest, TakenWithEnoughMoneyThePriceIsPaidAndTheItemHandedOut)
{
    persistent->Money = 500;
    BuyMenu& menu = Offer("pistol", 120);
    EXPECT_EQ(menu.FindChild<Label>("label_generic_header")->GetTextId(), "popup_confirm_buy_generic_title");
    EXPECT_EQ(Text(menu, "label_header"), "Buy Pistol?");
    EXPECT_EQ(Text(menu, "label_description"), "This costs 120 credits.");
    EXPECT_EQ(Reason(menu), "");
    menu.OnYes();
    EXPECT_EQ(persistent->Money, 380);
    ASSERT_EQ(persistent->Items.Inventory.Entries.size(), 1u);
    EXPECT_EQ(persistent->Items.Inventory.Entries[0].Name, "pistol");
    EXPECT_EQ(bought, 1);
}

TEST_F(ShopSimulatorTest, MoneyGoneByTheAnswerShowsAPopupAndTakesNothing)
{
    persistent->Money = 500;
    BuyMenu& menu = Offer("pistol", 120);
    persistent->Money = 100;
    menu.OnYes();
    ASSERT_TRUE(HasPopup());
    const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitle(), LocalizationHandler::LineOrKey("popup_cannot_afford_title"));
    EXPECT_EQ(persistent->Money, 100);
    EXPECT_TRUE(persistent->Items.Inventory.Entries.empty());
    EXPECT_EQ(bought, 0);
}

TEST_F(ShopSimulatorTest, WhyAnOfferCannotBeTakenComesFromTheCallerThenTheMoneyThenTheRoom)
{
    const struct
    {
        const char* label;
        int32_t money;
        uint32_t capacity;
        const char* reasonId;
        const char* shown;
    } cases[] = {
        {"the caller's", 10, 0, "statusbar_item_need_quest", "statusbar_item_need_quest"},
        {"too expensive", 10, 0, "", "statusbar_item_too_expensive"},
        {"full", 500, 1, "", "statusbar_inventory_full"},
        {"none", 500, 0, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ItemCollection::ClearPool(persistent->Items.Inventory);
        persistent->Items.Inventory.SizeLimit = c.capacity;
        persistent->Items.AddName(persistent->Items.Inventory, "medkit");
        persistent->Money = c.money;
        BuyMenu& menu = Offer("pistol", 120, c.reasonId);
        EXPECT_EQ(Reason(menu), c.shown ? LocalizationHandler::LineOrKey(c.shown) : "");
    }
}

TEST_F(ShopSimulatorTest, NoOrAFreeOfferChangeNothingOrTakeNothing)
{
    persistent->Money = 50;
    Offer("pistol", 120).OnNo();
    EXPECT_EQ(persistent->Money, 50);
    EXPECT_TRUE(persistent->Items.Inventory.Entries.empty());
    EXPECT_EQ(bought, 0);

    BuyMenu& free = Offer("medkit", 0);
    EXPECT_EQ(free.FindChild<Label>("label_generic_header")->GetTextId(), "popup_confirm_get_generic_title");
    EXPECT_EQ(Text(free, "label_header"),
              (LocalizedFormat::FromKey(const_string_ref("popup_confirm_get_title")) %
               LocalizationHandler::LineOrKey("utility_medkit"))
                  .Str());
    EXPECT_EQ(Text(free, "label_description"), "This costs nothing.");
    free.OnYes();
    EXPECT_EQ(persistent->Money, 50);
    EXPECT_EQ(persistent->Items.Inventory.Entries.size(), 1u);
    EXPECT_EQ(bought, 1);
}

TEST_F(ShopSimulatorTest, ACrewMemberJoinsTheCrewWithALoadout)
{
    persistent->Money = 400;
    BuyMenu& menu = Offer("ava", 150);
    EXPECT_EQ(Text(menu, "label_header"), "Buy Ava?");
    menu.OnYes();
    EXPECT_EQ(persistent->Money, 250);
    EXPECT_TRUE(ItemCollection::ContainsName(persistent->Items.Crew, "ava"));
    EXPECT_NE(persistent->Items.FindLoadout("ava"), nullptr);
    EXPECT_TRUE(persistent->Items.Inventory.Entries.empty());
    EXPECT_EQ(bought, 1);
}

} // namespace
} // namespace vek
