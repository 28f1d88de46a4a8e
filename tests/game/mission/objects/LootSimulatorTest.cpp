#include "game/mission/objects/LootSimulator.h"

#include "engine/runtime/work/WorkQueues.h"

#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/menus/inventory/InventoryMenu.h"
#include "game/menus/items/LootMenu.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/mission/flow/MissionCompleteSimulator.h"

#include "../../hud/HudFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class LootSimulatorTest : public test::HudFixture
{
protected:
    // The menus opened here load their pictures in the background.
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
    static LootRecord Item(const char* name, int32_t money = 0)
    {
        LootRecord record;
        record.name = name;
        record.money = money;
        return record;
    }
    static LootRecord Bag(std::vector<LootRecord> children, int32_t money = 0)
    {
        LootRecord record;
        record.name = "crate_loot";
        record.money = money;
        record.children = std::move(children);
        return record;
    }
    ItemPool& Items() { return persistent->Items.Inventory; }
    LootSimulator& Loot() { return simulator->GetLootSimulator(); }
    // Closes the loot menu the hand-out opened, seeing everything first.
    void CloseLoot()
    {
        const auto loot = ui->GetSlots().GetAs<LootMenu>(ModalSlot::Loot);
        ASSERT_NE(loot, nullptr);
        loot->OpenAll();
        loot->Close();
        Frames(60);
    }
};

TEST_F(LootSimulatorTest, AHandOutFillsEachPoolAndCreditsOnlyTopLevelMoney)
{
    persistent->Money = 10;
    Loot().HandOut({Item("pistol", 3), Item("bowler"), Bag({Item("medkit", 7), Item("gold_bar")}, 50),
                    Item("crate_loot", 20), Item("no_such_thing")},
                   nullptr);
    std::vector<std::string> items;
    for (const ItemPool::Entry& entry : Items().Entries)
        items.push_back(entry.Name);
    EXPECT_EQ(items, (std::vector<std::string>{"pistol", "medkit", "gold_bar"}));
    ASSERT_EQ(persistent->Items.Hats.Entries.size(), 1u);
    EXPECT_EQ(persistent->Items.Hats.Entries[0].Name, "bowler");
    // The single pistol and the single loot record; the bag's money waits for the menu to open it.
    EXPECT_EQ(persistent->Money, 10 + 3 + 20);
    EXPECT_NE(ui->GetSlots().GetAs<LootMenu>(ModalSlot::Loot), nullptr);
}

TEST_F(LootSimulatorTest, MoreItemsThanTheHoldHoldsOpenTheInventoryBeforeTheContinuation)
{
    const struct
    {
        const char* label;
        int items;
        bool limitOff;
        bool inventory;
    } cases[] = {
        {"12 at capacity 10", 12, false, true},
        {"10 at capacity 10", 10, false, false},
        {"12 with the limit off", 12, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Rebuild();
        simulator->CreateSimulators();
        // The inventory over capacity offers its tutorial, which would hold the next case's menus.
        ClearPopups();
        ItemCollection::ClearPool(Items());
        Items().SizeLimit = 10;
        Loot().disableItemLimit = c.limitOff;
        std::vector<LootRecord> records(static_cast<size_t>(c.items), Item("pistol"));
        int continued = 0;
        Loot().HandOut(std::move(records), [&continued] { ++continued; });
        EXPECT_EQ(continued, 0) << "not before the loot menu closed";
        CloseLoot();
        const auto inventory = ui->GetSlots().GetAs<InventoryMenu>(ModalSlot::Inventory);
        EXPECT_EQ(inventory != nullptr, c.inventory);
        EXPECT_EQ(continued, c.inventory ? 0 : 1);
        if (inventory) {
            EXPECT_EQ(inventory->mode, InventoryMenu::kAllItems);
            EXPECT_EQ(inventory->openingContext, InventoryMenu::kOpenedByLootFlow);
        }
    }
}

// The loot the crew picked up is handed out between the victory and the summary; a master piece counts once
// however often it was taken.
TEST_F(LootSimulatorTest, AWonMissionHandsOutTheTakenLootBeforeTheSummary)
{
    using Phase = MissionCompleteSimulator::Phase;
    world->CurrentEncounter = EncounterDefinition::GetTable().Find("pirate_raid");
    world->LootTaken = {"golden_bowler", "pistol", "golden_bowler"};
    MissionCompleteSimulator& flow = simulator->GetMissionCompleteSimulator();
    const auto step = [&] {
        flow.Update(UpdateInfo{test::kHudFrame, 0.0, false});
        Frames(1);
    };
    flow.OnMissionWon();
    // The victory's own playing is not this test's.
    for (const SequencePtr& sequence : world->Sequences)
        sequence->Done = true;
    step();
    ASSERT_EQ(flow.GetPhase(), Phase::kLoot);
    EXPECT_FALSE(ui->GetSlots().GetAs<MissionSummaryMenu>(ModalSlot::Summary));
    CloseLoot();
    for (int i = 0; i < 60 && flow.GetPhase() == Phase::kLoot; ++i)
        step();
    const auto summary = ui->GetSlots().GetAs<MissionSummaryMenu>(ModalSlot::Summary);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->values.masterLootCollected, 1);
    EXPECT_TRUE(ItemCollection::ContainsName(Items(), "pistol"));
}

TEST_F(LootSimulatorTest, ALootRecordShowsItsPortraitAndItsMoneyByTheDifficulty)
{
    const LootRecord crate = MakeLootRecord("crate_loot", *session);
    EXPECT_EQ(crate.icon, "textures/loot/bag_common");
    EXPECT_EQ(crate.money, 25);
    const LootRecord rifle = MakeLootRecord("rail_rifle", *session);
    EXPECT_EQ(rifle.rarityType, 2);
    EXPECT_EQ(rifle.money, 0);
    EXPECT_EQ(MakeLootRecord("no_such_thing", *session).icon, "");
}

} // namespace
} // namespace vek
