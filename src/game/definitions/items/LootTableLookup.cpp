/*
 * Builds and answers the index of item definitions by name and by loot table and tier. Build runs
 * the five source tables through AddEntries, which makes one shared entry per definition and files
 * it under its name and under each table slot the definition lists. Find and GetTierEntries only
 * read, and what they hand out points into the indexes, so a later Build invalidates it. A miss
 * yields a static empty object in place of null.
 */
#include "game/definitions/items/LootTableLookup.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"

namespace vek {
namespace {

// The static lives until the program ends, so references handed out by GetItem for empty entries
// stay valid.
const ItemDefinition& DefaultItem()
{
    static const ItemDefinition item;
    return item;
}

// Every definition of the table, in load order, as an entry whose kind pointer `kind` is set.
template <class Kind>
void AddEntries(const DefinitionTable<Kind>& table, const Kind* LootTableEntry::*kind,
                std::unordered_map<std::string, std::shared_ptr<const LootTableEntry>>& entriesPerName,
                LootTierTables& tierTables)
{
    for (size_t i = 0; i < table.GetCount(); ++i) {
        // The entry borrows this pointer without owning it, so the definition must outlive the
        // lookup's use of it.
        const Kind* definition = table.GetAt(i).get();
        auto entry = std::make_shared<LootTableEntry>();
        entry->item = definition;
        // The member pointer picks the field: for the weapons table it sets entry->weapon, and the
        // other kind pointers stay null.
        entry.get()->*kind = definition;
        const std::string name(definition->GetName().view());
        // The map is shared by the five calls from Build, so a weapon and a hat of the same name
        // collide here too.
        VEK_CHECK(!entriesPerName.contains(name),
                  "Found two loot objects with the same name: " + name +
                      ". Names must be unique even across type of loot, e.g. weapons and utilities.");
        entriesPerName.emplace(name, entry);
        // An item with slots in tiers 1 and 2 has the same entry in both lists; an item without
        // slots can be found by name only.
        for (const LootTableSlot& slot : definition->GetLoot().tables)
            tierTables[slot.table][slot.tier].push_back(entry);
    }
}

} // namespace

const ItemDefinition& LootTableEntry::GetItem() const
{
    return item ? *item : DefaultItem();
}

const_string_ref LootTableEntry::GetName() const
{
    return GetItem().GetName();
}

void LootTableEntry::Clear()
{
    *this = LootTableEntry();
}

LootTableLookup::Sources LootTableLookup::RegisteredTables()
{
    return {&LootDefinition::GetTable(), &WeaponDefinition::GetTable(), &UtilityDefinition::GetTable(),
            &TreasureDefinition::GetTable(), &HatDefinition::GetTable()};
}

LootTableLookup& LootTableLookup::Instance()
{
    // The lookup starts empty, so until Build has run Find returns the empty entry for any name.
    static LootTableLookup lookup;
    return lookup;
}

void LootTableLookup::Build(const Sources& sources)
{
    // Both indexes grow in locals and are moved in at the end, so a duplicate name that throws
    // halfway leaves the old contents in place.
    std::unordered_map<std::string, std::shared_ptr<const LootTableEntry>> entriesPerName;
    entriesPerName.max_load_factor(1.0f);
    LootTierTables tierTables;
    // The order of these calls fixes the order inside each tier list: loot first, hats last.
    AddEntries(*sources.loot, &LootTableEntry::loot, entriesPerName, tierTables);
    AddEntries(*sources.weapons, &LootTableEntry::weapon, entriesPerName, tierTables);
    AddEntries(*sources.utilities, &LootTableEntry::utility, entriesPerName, tierTables);
    AddEntries(*sources.treasure, &LootTableEntry::treasure, entriesPerName, tierTables);
    AddEntries(*sources.hats, &LootTableEntry::hat, entriesPerName, tierTables);
    m_entriesPerName = std::move(entriesPerName);
    m_tierTables = std::move(tierTables);
}

const LootTableEntry* LootTableLookup::Find(std::string_view name) const
{
    static const LootTableEntry empty;
    const auto found = m_entriesPerName.find(std::string(name));
    return found == m_entriesPerName.end() ? &empty : found->second.get();
}

const LootTierEntries& LootTableLookup::GetTierEntries(std::string_view table, int32_t tier) const
{
    static const LootTierEntries empty;
    // Using find instead of operator[] keeps a question about an unknown table or tier from adding
    // an empty one.
    const auto tiers = m_tierTables.find(table);
    if (tiers == m_tierTables.end())
        return empty;
    const auto entries = tiers->second.find(tier);
    return entries == tiers->second.end() ? empty : entries->second;
}

} // namespace vek
