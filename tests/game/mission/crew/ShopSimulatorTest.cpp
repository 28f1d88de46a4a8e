/*
 * Tests buying from two ends: an offer of a named item opened directly, and a shop counter whose
 * index picks an item from the encounter's master loot. Both lead to the buy menu in the HUD's
 * modal slot, and nothing is paid or handed out until the test answers that menu. The second
 * fixture extends the first with a bar of its own, whose set of taken indices lives in the
 * campaign and so outlasts a shop simulator.
 */
#include "game/mission/crew/ShopSimulator.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/menus/crew/StatusBar.h"
#include "game/menus/items/BuyMenu.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/session/game/SoundRequest.h"
#include "game/world/entities/GameObject.h"

#include "../../hud/HudFixture.h"

#include <memory>
#include <set>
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
    // The count restarts here, so `bought` speaks for the latest offer alone. The local shared
    // pointer ends with the call, so the returned reference is good only as long as the HUD's slot
    // holds the menu.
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
    // The offer opened while 500 covered the price. The yes has to look at the money again, when
    // 100 is short of 120; paying regardless would leave -20.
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
    // A capacity of 0 means no limit: the last row holds a medkit and still shows no reason. The
    // first row is short of money as well, 10 against 120, so it shows that the caller's reason
    // wins over that one.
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
        // Emptying the pool first leaves exactly one medkit in each row, which just fills the
        // limit of 1 in the third.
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

    // A price of 0 changes the texts from buying to getting, but the yes still takes the usual
    // path: the item is stored, the callback runs and the 50 credits stay.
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
    // A crew name is offered like an item, but the yes puts it into the campaign's crew pool with
    // a loadout and leaves the inventory empty. 400 less 150 is 250.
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

namespace vek {
namespace {

// A bar whose master loot is a repeatable gun, a one-time rare hat (900 credits, 20 reputation, the quest
// "gold_rush") and a name that is no item.
class ShopLootTest : public ShopSimulatorTest
{
protected:
    // Game objects draw from the global generator when they are made.
    void SetUp() override
    {
        Random::InitGlobal(7);
        ShopSimulatorTest::SetUp();
        auto bar = std::make_shared<EncounterDefinition>();
        // This name is the key of the bar's record in the campaign, the one `Taken` looks up. The
        // two must match, or the tests would mark indices in a record the shop does not read.
        bar->sharedLocationName = const_string_ref("test_bar");
        bar->masterLoot = {const_string_ref("pistol"), const_string_ref("golden_bowler"),
                           const_string_ref("no_such_item")};
        world->CurrentEncounter = bar;
    }
    void TearDown() override
    {
        // The reverse of the set-up: the base ends the simulators while the generator still
        // exists, and the generator goes last.
        ShopSimulatorTest::TearDown();
        Random::ShutdownGlobal();
    }
    // Spawns a new counter at each call, so no sold mark or fade carries over from an earlier one.
    // A negative index leaves the property out altogether, which is the "no index" case and not a
    // stored -1.
    GameObject& Shop(int32_t index)
    {
        GameObject& shop = *simulator->GetEntitySimulator().SpawnGameObject("shop_counter", {}, true);
        if (index >= 0)
            shop.Properties.GetOrAdd("ShopIndex") = Variant(index);
        return shop;
    }
    ShopSimulator& Shops() const { return simulator->GetShopSimulator(); }
    std::set<uint32_t>& Taken() const { return persistent->Encounters["test_bar"].Taken; }
    // Searches whatever requests have gathered, so a test must clear them before it can expect a
    // second failure.
    bool FailSounded() const
    {
        for (const SoundRequest& request : session->soundRequests)
            if (request.cue.view() == "interaction_fail")
                return true;
        return false;
    }
};

TEST_F(ShopLootTest, TheLootIsTheMasterLootAtTheShopIndex)
{
    struct Case
    {
        const char* name;
        int32_t index;
        bool taken;
        const char* item;
    };
    // A taken index stops one-time items alone: the pistol still sells with 0 in the set, the hat
    // does not with 1 in it. Index 3 is one past the three names of the loot.
    const Case cases[] = {
        {"repeatable", 0, false, "pistol"},
        {"repeatable, index taken", 0, true, "pistol"},
        {"one-time", 1, false, "golden_bowler"},
        {"one-time, taken", 1, true, nullptr},
        {"no item of that name", 2, false, nullptr},
        {"past the end", 3, false, nullptr},
        {"no index", -1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Taken().clear();
        if (c.taken)
            Taken().insert(uint32_t(c.index));
        const CostRecord loot = Shops().GetShopLoot(Shop(c.index), 1);
        EXPECT_EQ(loot.IsSet(), c.item != nullptr);
        if (c.item) {
            EXPECT_EQ(loot.Item->GetName().str(), c.item);
        }
    }
    // Without a record in the campaign the hat counts as not taken, so its terms can be read:
    // credits first, then reputation.
    persistent->Encounters.clear();
    const CostRecord rare = Shops().GetShopLoot(Shop(1), 1);
    EXPECT_EQ(rare.Terms[0], 900);
    EXPECT_EQ(rare.Terms[1], 20);
}

// The sample bar's ship places two counters, indices 0 and 1: each must sell an item of its master loot.
TEST_F(ShopLootTest, TheSampleBarsTwoCountersEachSellAnItem)
{
    world->CurrentEncounter = EncounterDefinition::GetTable().Find("rusty_bar");
    ASSERT_NE(world->CurrentEncounter, nullptr);
    for (const int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        const CostRecord loot = Shops().GetShopLoot(Shop(index), 1);
        ASSERT_TRUE(loot.IsSet());
        EXPECT_EQ(loot.Item->GetName(), world->CurrentEncounter->masterLoot[size_t(index)]);
    }
}

TEST_F(ShopLootTest, AOneTimeBuyNeedsItsQuestAndReputationAndIsThenSoldOut)
{
    persistent->Money = 1000;
    GameObject& shop = Shop(1);
    // The conditions are met one at a time: the quest is missing, then it is done but 19
    // reputation is one short of 20, then 20 suffices and the menu opens. A refusal is heard
    // through the cue, and the empty slot shows that it opened no menu.
    Shops().Interact(shop);
    EXPECT_TRUE(FailSounded()) << "without the quest";
    EXPECT_EQ(ui->GetSlots().GetAs<BuyMenu>(ModalSlot::Buy), nullptr);
    session->soundRequests.clear();
    persistent->Quests.CompleteWithPrerequisites("gold_rush");
    session->reputation[0] = 19;
    Shops().Interact(shop);
    EXPECT_TRUE(FailSounded()) << "short of reputation";
    session->reputation[0] = 20;
    Shops().Interact(shop);
    const auto menu = ui->GetSlots().GetAs<BuyMenu>(ModalSlot::Buy);
    ASSERT_NE(menu, nullptr);
    menu->OnYes();
    // 1000 less 900 leaves 100. The sale leaves its mark in three places with different lives: the
    // campaign's set of indices, the properties and fade of this counter, and the simulator's own
    // count for the mission.
    EXPECT_EQ(persistent->Money, 100);
    EXPECT_EQ(Taken(), std::set<uint32_t>{1});
    EXPECT_TRUE(shop.Properties.GetBool("Sold", false));
    EXPECT_TRUE(shop.FadingOut);
    EXPECT_EQ(Shops().GetPiecesTakenThisMission(), 1);
    EXPECT_FALSE(Shops().GetShopLoot(shop, 1).IsSet());

    // Faded out, the sign shows and the shop fades back in.
    shop.Fade = 1.0f;
    Shops().UpdateSoldOutSign(shop);
    EXPECT_FALSE(shop.FadingOut);

    // A new battle over the same campaign still sees it taken.
    ShopSimulator again(*simulator, *world);
    // The counter asked here is newly spawned and bears no `Sold` mark, so the answer has to come
    // from the campaign's set. The count of pieces belongs to the simulator and starts again at 0.
    EXPECT_FALSE(again.GetShopLoot(Shop(1), 1).IsSet());
    EXPECT_EQ(again.GetPiecesTakenThisMission(), 0);
}

TEST_F(ShopLootTest, ARepeatableBuyLeavesTheShopSelling)
{
    persistent->Money = 1000;
    GameObject& shop = Shop(0);
    Shops().Interact(shop);
    const auto menu = ui->GetSlots().GetAs<BuyMenu>(ModalSlot::Buy);
    ASSERT_NE(menu, nullptr);
    menu->OnYes();
    // A repeatable buy enters neither the set nor the mission's count, so the same counter can
    // offer the pistol again.
    EXPECT_TRUE(Taken().empty());
    EXPECT_FALSE(shop.Properties.GetBool("Sold", false));
    EXPECT_TRUE(Shops().GetShopLoot(shop, 1).IsSet());
    EXPECT_EQ(Shops().GetPiecesTakenThisMission(), 0);
}

} // namespace
} // namespace vek
