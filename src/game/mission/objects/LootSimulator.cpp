/*
 * Carries loot from the object on the floor to the campaign record. PickUp adds item names to the
 * world's taken list, and GetTakenRecords turns those names into records without emptying the
 * list. HandOut books the records it is given into pools and money first and opens the menu
 * afterwards, so the capacity check made when the menu closes already counts them. The follow-up
 * step travels along as a callback, through the menu and, if need be, the inventory.
 */
#include "game/mission/objects/LootSimulator.h"

#include "engine/runtime/debug/DebugOption.h"
#include "game/battle/Simulator.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/MissionRewards.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/campaign/CampaignMoney.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace vek {

LootSimulator::LootSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    DebugOption(DebugOption::kToggle, "disableItemLimit", "game");
}

void LootSimulator::PickUp(GameObject& object)
{
    const GameObjectDefinition* definition = object.Definition.get();
    if (!definition || definition->specialType != kSpecialTypeLoot || object.RemovalState != 0 ||
        !object.Activation.Enabled)
        return;
    std::vector<std::string>& taken = m_world.LootTaken;
    if (!definition->lootDefinition.empty())
        taken.push_back(definition->lootDefinition.str());
    // Rounded to the nearest whole number, halves away from zero, and never below none: 1.5 gives
    // 2 draws, 0.4 and -1 give 0.
    const int32_t draws = std::max(0, int32_t(std::lround(definition->pickupCount)));
    if (!definition->pickupTable.empty() && draws > 0) {
        LootDeckSet& decks = m_world.GetSession().GetPersistent().LootDecks;
        // A table that is missing or has no tiers falls back to tier 0; a draw that then yields
        // null adds nothing.
        const auto table = decks.GetDecks().find(definition->pickupTable.view());
        // The table's lowest tier: a pickup names no tier of its own.
        const int32_t tier =
            table != decks.GetDecks().end() && !table->second.empty() ? table->second.begin()->first : 0;
        // Left empty, so nothing is barred, not even what an earlier draw of this same pickup
        // gave.
        const std::set<std::string, std::less<>> excluded;
        for (int32_t i = 0; i < draws; ++i)
            if (const LootTableEntry* entry =
                    decks.Draw(definition->pickupTable.view(), excluded, tier, nullptr))
                taken.push_back(entry->GetName().str());
    }
    // Through the interaction rules, so that an object whose collision goes with its enabled flag loses it.
    m_owner.GetInteractionSimulator().SetObjectEnabled(object, false, true);
    // Comes after the disabling, so a second touch while the object is still around fails the
    // guard at the top and yields nothing.
    m_owner.GetEntitySimulator().RemoveEntity(object, false);
}

std::vector<LootRecord> LootSimulator::GetTakenRecords() const
{
    std::vector<LootRecord> records;
    records.reserve(m_world.LootTaken.size());
    for (const std::string& name : m_world.LootTaken)
        records.push_back(MakeLootRecord(name, m_world.GetSession()));
    return records;
}

int32_t LootSimulator::GetPiecesTakenThisMission() const
{
    return CountMasterLootTaken(m_world);
}

void LootSimulator::HandOut(std::vector<LootRecord> records, std::function<void()> then)
{
    Persistent& campaign = m_world.GetSession().GetPersistent();
    for (const LootRecord& record : records) {
        AddToPools(record);
        // With a single record of 50 and a bag holding 200, only 50 is credited here; crediting
        // the bag too would pay it twice.
        if (record.children.empty())
            AddCampaignMoney(campaign, record.money);
    }
    auto list = std::make_shared<LootList>();
    // Moved only after the loop has read the records; from here on they are reached through the
    // list.
    list->records = std::move(records);
    // The callback keeps a plain pointer to this simulator, which therefore has to outlive the
    // open menu.
    m_owner.GetUserInterface().OpenLootMenu(std::move(list),
                                            [this, then = std::move(then)] { OnLootClosed(then); });
}

// Walks depth first and files only named leaves: a bag with one item and an inner bag of three
// files four names, the bags themselves none.
void LootSimulator::AddToPools(const LootRecord& record)
{
    for (const LootRecord& child : record.children)
        AddToPools(child);
    if (!record.children.empty() || record.name.empty())
        return;
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    // These tables are tried before the hats, so a name found in both goes to the inventory; a
    // name in none of them joins no pool.
    if (WeaponDefinition::GetTable().Find(record.name) || UtilityDefinition::GetTable().Find(record.name) ||
        TreasureDefinition::GetTable().Find(record.name))
        items.AddName(items.Inventory, record.name);
    else if (HatDefinition::GetTable().Find(record.name))
        items.AddName(items.Hats, record.name);
}

void LootSimulator::OnLootClosed(const std::function<void()>& then)
{
    const ItemPool& pool = m_world.GetSession().GetPersistent().Items.Inventory;
    // A limit below 1 means no limit. With a limit of 20, 20 entries still fit and the 21st opens
    // the inventory.
    const bool overCapacity = pool.SizeLimit >= 1 && pool.Entries.size() > pool.SizeLimit;
    if (overCapacity && !disableItemLimit) {
        // The inventory receives the callback, so it must not be run here as well.
        m_owner.GetUserInterface().OpenInventory(then);
        return;
    }
    // Calling an empty std::function would throw, so having no follow-up is allowed.
    if (then)
        then();
}

} // namespace vek
