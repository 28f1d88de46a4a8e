#pragma once

#include "game/mission/objects/LootRecord.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vek {

class GameObject;
class Simulator;
class World;
struct UpdateInfo;

// The loot a mission yields: it puts the found items into the campaign record, shows them in the loot menu
// and, when they leave more items than the hold has room for, opens the inventory to sell the surplus.
class LootSimulator
{
public:
    LootSimulator(Simulator& owner, World& world);

    void Update(const UpdateInfo&) {}

    // A loot object is picked up once: its definition's loot item, and "Count" draws of its pickup
    // "Table" from the campaign's loot decks, join the mission's take; the object is removed with its
    // effect and cue. Nothing for a disabled or removed object, or one that is no loot.
    void PickUp(GameObject& object);
    // What the crew picked up this mission, in order; kept in the world's record.
    std::vector<LootRecord> GetTakenRecords() const;
    // The current encounter's "MasterLoot" entries among them, each entry once.
    int32_t GetPiecesTakenThisMission() const;

    // Every single item at any depth joins its pool (weapons, utilities and treasure the items, hats the
    // hats); the money of the top-level single records is credited, a bag's when the menu opens it. Then
    // the loot menu opens; once it has closed, `then` runs, after the inventory when the items exceed the
    // hold's capacity.
    void HandOut(std::vector<LootRecord> records, std::function<void()> then);

    // The debug switch "disableItemLimit": the hand-out never opens the inventory.
    bool disableItemLimit = false;

private:
    void AddToPools(const LootRecord& record);
    void OnLootClosed(const std::function<void()>& then);

    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
