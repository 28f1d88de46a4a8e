#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/definitions/items/HatDefinition.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// Owned things of one kind, by name, each copy under its own id.
struct ItemPool
{
    struct Entry
    {
        uint32_t Id = 0;
        std::string Name;
    };

    // In order of acquisition.
    std::vector<Entry> Entries;
    // Every name ever added; a removal keeps it.
    std::set<std::string> KnownNames;
    uint32_t SizeLimit = 0;
    // Ids the player has not looked at yet.
    std::set<uint32_t> NewIds;
};

// What a crew member carries; 0 is an empty slot (for CrewId: a crew member since gone).
struct Loadout
{
    uint32_t CrewId = 0;
    uint32_t Weapon = 0;
    uint32_t Utility1 = 0;
    uint32_t Utility2 = 0;
    uint32_t Hat = 0;
};

// What the player owns: crew, hats and items, their loadouts and the mission party. The three pools share
// one id counter, so an id is unique over the whole collection until it wraps.
struct ItemCollection
{
    std::vector<Loadout> Loadouts;
    std::vector<uint32_t> Party;
    std::vector<uint32_t> CrewOrder;
    ItemPool Crew;
    ItemPool Hats;
    ItemPool Inventory;
    // The last id handed out.
    uint32_t NextId = 0;

    // Searches are linear and the first match wins. A missing id gives an empty name, a missing name id 0.
    static const std::string& GetName(const ItemPool& pool, uint32_t id);
    static uint32_t FindId(const ItemPool& pool, std::string_view name);
    static bool ContainsName(const ItemPool& pool, std::string_view name);
    static bool ContainsId(const ItemPool& pool, uint32_t id);
    static size_t CountName(const ItemPool& pool, std::string_view name);
    static void ClearPool(ItemPool& pool);

    // `pool` is one of this collection's; the new entry is new to the player.
    uint32_t AddName(ItemPool& pool, std::string_view name);
    uint32_t AddUnique(ItemPool& pool, std::string_view name);

    Loadout* FindLoadout(std::string_view crewName);
    const Loadout* FindLoadout(std::string_view crewName) const;
    // None, appending nothing, when the name is not in Crew. Valid until Loadouts next changes.
    Loadout* FindOrAddLoadout(std::string_view crewName);
    // Clears the first slot of each loadout holding the id, then removes the entry from Inventory, else
    // Hats, else Crew. Names, new ids, Party and CrewOrder stay.
    void RemoveItem(uint32_t id);
    bool IsWeapon(uint32_t id) const;
    bool IsUtility(uint32_t id) const;
    // Reports the hat collection counters to the achievement store.
    void UpdateHatCounters(AchievementProgress& progress = AchievementProgress::Instance(),
                           const DefinitionTable<HatDefinition>& hats = HatDefinition::GetTable()) const;

    void Save(OutputArchive& out) const;
    // On failure the collection keeps what it held.
    void Load(InputArchive& in);
};

} // namespace vek
