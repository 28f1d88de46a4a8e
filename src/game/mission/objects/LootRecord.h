#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class GameSession;

// One entry of what a mission yielded: a closed bag (it has children) or a single item.
struct LootRecord
{
    std::vector<LootRecord> children;
    // The definition shown in the info screen.
    std::string name;
    std::string icon;
    int32_t money = 0;
    // A RarityType.
    int32_t rarityType = 0;
};

// The loot list the loot simulator hands to the loot menu, in row order.
struct LootList
{
    std::vector<LootRecord> records;
};

// The kind of a single item: no rarity of its own.
constexpr int32_t kLootKindItem = 4;

// Types outside common..money count as common.
int32_t ClampRarityType(int32_t type);
// A single item's kind is kLootKindItem; a bag's the highest rarity type inside it, at any depth.
int32_t GetLootRarityKind(const LootRecord& record);
// The record of a definition of any item kind: its portrait as icon, its rarity type, and for loot its money
// times the campaign's difficulty multiplier, truncated. An unknown name gives a record of that name alone.
LootRecord MakeLootRecord(const std::string& name, const GameSession& session);

} // namespace vek
