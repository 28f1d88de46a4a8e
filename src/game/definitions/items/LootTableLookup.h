#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

class HatDefinition;
class ItemDefinition;
class LootDefinition;
class TreasureDefinition;
class UtilityDefinition;
class WeaponDefinition;

// One item of any kind. In a built entry `item` and exactly one kind pointer point to the same record.
struct LootTableEntry
{
    const ItemDefinition* item = nullptr;
    const LootDefinition* loot = nullptr;
    const WeaponDefinition* weapon = nullptr;
    const UtilityDefinition* utility = nullptr;
    const TreasureDefinition* treasure = nullptr;
    const HatDefinition* hat = nullptr;

    // The item, or a default item for an empty entry.
    const ItemDefinition& GetItem() const;
    const_string_ref GetName() const;
    void Clear();
};

using LootTierEntries = std::vector<std::shared_ptr<const LootTableEntry>>;
// Table name to tier (ascending) to the items placed there, in the order they were added.
using LootTierTables = std::map<std::string, std::map<int32_t, LootTierEntries>, std::less<>>;

// The index over every item of the game by name, and of the items of each loot table and tier. Built
// once after the in-game stage has loaded; read-only afterwards.
class LootTableLookup
{
public:
    // The item tables, walked in this order.
    struct Sources
    {
        const DefinitionTable<LootDefinition>* loot;
        const DefinitionTable<WeaponDefinition>* weapons;
        const DefinitionTable<UtilityDefinition>* utilities;
        const DefinitionTable<TreasureDefinition>* treasure;
        const DefinitionTable<HatDefinition>* hats;
    };

    // The program's registered tables.
    static Sources RegisteredTables();
    // The program's lookup.
    static LootTableLookup& Instance();

    // Replaces both indexes. Throws CheckReleaseError when two items of any kinds share a name.
    void Build(const Sources& sources = RegisteredTables());

    // The entry of that name, or the empty entry; never null.
    const LootTableEntry* Find(std::string_view name) const;
    // The entries of the table at that tier, or an empty list.
    const LootTierEntries& GetTierEntries(std::string_view table, int32_t tier) const;
    const LootTierTables& GetTierTables() const { return m_tierTables; }

    // The drop-chance report of every loot definition with loot content, for tiers offset 1 to 3; items
    // named in `excluded` (an encounter's master loot) are starred and a tier of only those gets no share.
    std::string ComposeDropChanceReport(const DefinitionTable<LootDefinition>& loot,
                                        const std::set<std::string, std::less<>>& excluded) const;
    // The report over the program's loot definitions, with every encounter's master loot excluded,
    // written to the definitions log at debug level.
    void LogLootTables() const;

private:
    std::unordered_map<std::string, std::shared_ptr<const LootTableEntry>> m_entriesPerName;
    LootTierTables m_tierTables;
};

} // namespace vek
