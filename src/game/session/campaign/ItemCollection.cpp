/*
 * Keeps the crew, hats and inventory as pools of named entries, and ties them together through
 * loadouts that refer to entries by id. New entries take their ids from one counter shared by the
 * pools, with 0 reserved for "none", which lets lookups, empty slots and failed searches use the
 * same value. Loadouts are looked up by crew name, through the crew pool, so a crew member must be
 * added before a loadout can be made. Save and load follow the same fixed order of counter,
 * loadouts, party, crew order and pools.
 */
#include "game/session/campaign/ItemCollection.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace vek {

namespace {

const ItemPool::Entry* FindEntry(const ItemPool& pool, uint32_t id)
{
    for (const ItemPool::Entry& entry : pool.Entries)
        if (entry.Id == id)
            return &entry;
    return nullptr;
}

bool RemoveEntry(ItemPool& pool, uint32_t id)
{
    const auto found =
        std::find_if(pool.Entries.begin(), pool.Entries.end(), [id](const ItemPool::Entry& e) { return e.Id == id; });
    if (found == pool.Entries.end())
        return false;
    pool.Entries.erase(found);
    return true;
}

void SavePool(OutputArchive& out, const ItemPool& pool)
{
    out.WriteVarint(0);
    out.WriteVector(pool.Entries, [](OutputArchive& o, const ItemPool::Entry& entry) {
        o.WriteRaw(entry.Id);
        o.WriteString(entry.Name);
    });
    out.WriteStringSet(pool.KnownNames);
    out.WriteRaw(pool.SizeLimit);
    out.WriteUInt32Set(pool.NewIds);
}

void LoadPool(InputArchive& in, ItemPool& pool)
{
    in.ReadVersion(0);
    // An entry is at least its id and a string length.
    pool.Entries.resize(in.ReadCount(5));
    for (ItemPool::Entry& entry : pool.Entries) {
        entry.Id = in.ReadUInt32();
        entry.Name = in.ReadString();
    }
    in.ReadStringSet(pool.KnownNames);
    pool.SizeLimit = in.ReadUInt32();
    in.ReadUInt32Set(pool.NewIds);
}

} // namespace

// The shared empty string is static so that the reference stays valid after the call. Otherwise
// the result refers into the pool and must not be kept across a change to its entries.
const std::string& ItemCollection::GetName(const ItemPool& pool, uint32_t id)
{
    static const std::string kNone;
    const ItemPool::Entry* entry = FindEntry(pool, id);
    return entry ? entry->Name : kNone;
}

uint32_t ItemCollection::FindId(const ItemPool& pool, std::string_view name)
{
    for (const ItemPool::Entry& entry : pool.Entries)
        if (entry.Name == name)
            return entry.Id;
    return 0;
}

bool ItemCollection::ContainsName(const ItemPool& pool, std::string_view name)
{
    return FindId(pool, name) != 0;
}

bool ItemCollection::ContainsId(const ItemPool& pool, uint32_t id)
{
    return FindEntry(pool, id) != nullptr;
}

size_t ItemCollection::CountName(const ItemPool& pool, std::string_view name)
{
    return size_t(std::count_if(pool.Entries.begin(), pool.Entries.end(),
                                [name](const ItemPool::Entry& entry) { return entry.Name == name; }));
}

// Resets the known names, new ids and size limit along with the entries. NextId belongs to the
// collection and keeps counting, so later entries do not reuse the cleared ids before it wraps.
void ItemCollection::ClearPool(ItemPool& pool)
{
    pool = ItemPool();
}

uint32_t ItemCollection::AddName(ItemPool& pool, std::string_view name)
{
    // Wraps from 0xffffffff to 1, skipping 0, which FindId returns for a missing name.
    NextId = NextId == 0xffffffffu ? 1 : NextId + 1;
    pool.Entries.push_back({NextId, std::string(name)});
    pool.KnownNames.emplace(name);
    pool.NewIds.insert(NextId);
    return NextId;
}

// An entry that already exists is returned as it is and not marked new again.
uint32_t ItemCollection::AddUnique(ItemPool& pool, std::string_view name)
{
    const uint32_t id = FindId(pool, name);
    return id != 0 ? id : AddName(pool, name);
}

const Loadout* ItemCollection::FindLoadout(std::string_view crewName) const
{
    // Compares names rather than ids. A loadout whose crew member is gone resolves to the empty
    // name, so it does not match a real crew name.
    for (const Loadout& loadout : Loadouts)
        if (GetName(Crew, loadout.CrewId) == crewName)
            return &loadout;
    return nullptr;
}

Loadout* ItemCollection::FindLoadout(std::string_view crewName)
{
    // Casting const away is valid here because this overload runs on a non-const collection.
    return const_cast<Loadout*>(std::as_const(*this).FindLoadout(crewName));
}

Loadout* ItemCollection::FindOrAddLoadout(std::string_view crewName)
{
    if (Loadout* found = FindLoadout(crewName))
        return found;
    // A loadout for a name not in Crew would get CrewId 0 and never be found again.
    const uint32_t crewId = FindId(Crew, crewName);
    if (crewId == 0)
        return nullptr;
    Loadouts.push_back({crewId, 0, 0, 0, 0});
    return &Loadouts.back();
}

void ItemCollection::RemoveItem(uint32_t id)
{
    // Id 0 would match empty slots, as it stands for no item.
    if (id == 0)
        return;
    for (Loadout& loadout : Loadouts) {
        uint32_t* const slots[] = {&loadout.Weapon, &loadout.Utility1, &loadout.Utility2, &loadout.Hat};
        // Stops at the first matching slot. CrewId is compared only when no slot matched, and
        // clearing it keeps the loadout in the list without an owner.
        const auto slot = std::find_if(std::begin(slots), std::end(slots), [id](uint32_t* s) { return *s == id; });
        if (slot != std::end(slots))
            **slot = 0;
        else if (loadout.CrewId == id)
            loadout.CrewId = 0;
    }
    // The short circuit ends the search at the first pool that held the id, so at most one entry
    // is erased.
    if (!RemoveEntry(Inventory, id) && !RemoveEntry(Hats, id))
        RemoveEntry(Crew, id);
}

// Looks in Inventory alone, so a crew or hat id gives false, as does an id no longer owned.
bool ItemCollection::IsWeapon(uint32_t id) const
{
    const ItemPool::Entry* entry = FindEntry(Inventory, id);
    return entry && WeaponDefinition::GetTable().Find(entry->Name) != nullptr;
}

bool ItemCollection::IsUtility(uint32_t id) const
{
    const ItemPool::Entry* entry = FindEntry(Inventory, id);
    return entry && UtilityDefinition::GetTable().Find(entry->Name) != nullptr;
}

void ItemCollection::UpdateHatCounters(AchievementProgress& progress, const DefinitionTable<HatDefinition>& hats) const
{
    progress.UpdateCounter("cntr_hat_collect_1", int32_t(Hats.Entries.size()), false, true);
    // Tallied before reporting so that each counter gets one update with its full count: two owned
    // hats naming the same counter report 2, not 1 twice. Hats without a definition still count
    // towards the total above but add nothing here.
    std::unordered_map<std::string_view, int32_t> counts;
    for (const ItemPool::Entry& entry : Hats.Entries)
        if (const auto hat = hats.Find(entry.Name))
            for (const_string_ref counter : hat->GetAchievementGetCounters())
                ++counts[counter.view()];
    for (const auto& [counter, count] : counts)
        progress.UpdateCounter(counter, count, false, true);
}

void ItemCollection::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    // The counter is saved too, so that ids handed out after a load continue from the last one
    // instead of repeating saved ids.
    out.WriteRaw(NextId);
    out.WriteVector(Loadouts, [](OutputArchive& o, const Loadout& loadout) {
        o.WriteVarint(0);
        // The load lists the same five members in this order; they must stay matched.
        for (const uint32_t id : {loadout.CrewId, loadout.Weapon, loadout.Utility1, loadout.Utility2, loadout.Hat})
            o.WriteRaw(id);
    });
    out.WritePodVector(Party);
    out.WritePodVector(CrewOrder);
    SavePool(out, Crew);
    SavePool(out, Hats);
    SavePool(out, Inventory);
}

void ItemCollection::Load(InputArchive& in)
{
    // Filled separately and moved in at the end, so a read that throws leaves the current
    // collection untouched.
    ItemCollection read;
    in.ReadVersion(0);
    read.NextId = in.ReadUInt32();
    in.ReadVector(read.Loadouts, [](InputArchive& i, Loadout& loadout) {
        i.ReadVersion(0);
        for (uint32_t* id : {&loadout.CrewId, &loadout.Weapon, &loadout.Utility1, &loadout.Utility2, &loadout.Hat})
            *id = i.ReadUInt32();
    });
    in.ReadPodVector(read.Party);
    in.ReadPodVector(read.CrewOrder);
    LoadPool(in, read.Crew);
    LoadPool(in, read.Hats);
    LoadPool(in, read.Inventory);
    *this = std::move(read);
}

} // namespace vek
