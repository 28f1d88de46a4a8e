#include "game/mission/objects/LootSimulator.h"

#include "engine/runtime/debug/DebugOption.h"
#include "game/battle/Simulator.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/session/campaign/CampaignMoney.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <memory>
#include <utility>

namespace vek {

LootSimulator::LootSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    DebugOption(DebugOption::kToggle, "disableItemLimit", "game");
}

void LootSimulator::HandOut(std::vector<LootRecord> records, std::function<void()> then)
{
    Persistent& campaign = m_world.GetSession().GetPersistent();
    for (const LootRecord& record : records) {
        AddToPools(record);
        if (record.children.empty())
            AddCampaignMoney(campaign, record.money);
    }
    auto list = std::make_shared<LootList>();
    list->records = std::move(records);
    m_owner.GetUserInterface().OpenLootMenu(std::move(list),
                                            [this, then = std::move(then)] { OnLootClosed(then); });
}

void LootSimulator::AddToPools(const LootRecord& record)
{
    for (const LootRecord& child : record.children)
        AddToPools(child);
    if (!record.children.empty() || record.name.empty())
        return;
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    if (WeaponDefinition::GetTable().Find(record.name) || UtilityDefinition::GetTable().Find(record.name) ||
        TreasureDefinition::GetTable().Find(record.name))
        items.AddName(items.Inventory, record.name);
    else if (HatDefinition::GetTable().Find(record.name))
        items.AddName(items.Hats, record.name);
}

void LootSimulator::OnLootClosed(const std::function<void()>& then)
{
    const ItemPool& pool = m_world.GetSession().GetPersistent().Items.Inventory;
    const bool overCapacity = pool.SizeLimit >= 1 && pool.Entries.size() > pool.SizeLimit;
    if (overCapacity && !disableItemLimit) {
        m_owner.GetUserInterface().OpenInventory(then);
        return;
    }
    if (then)
        then();
}

} // namespace vek
