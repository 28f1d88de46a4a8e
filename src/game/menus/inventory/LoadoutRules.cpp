/*
 * Applies the rules of the loadout menu to plain data: a vector of crew ids, one per row, and the
 * item collection holding pools and loadouts. A row leads to its loadout through the crew member's
 * name, and the loadout's fields hold item ids, with 0 for none. Equipping and removing edit both
 * structures, the gap search only reads them, and storing the order writes the rows back to the
 * party. No state is kept here between calls.
 */
#include "game/menus/inventory/LoadoutRules.h"

#include "engine/foundation/settings/LogHandler.h"

#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/session/campaign/ItemCollection.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace vek {
namespace {

// Loadouts are looked up by name, so the id is first translated through the crew pool. With `add`
// set, a missing loadout is created.
Loadout* FindRowLoadout(ItemCollection& items, uint32_t crewId, bool add)
{
    const std::string& name = ItemCollection::GetName(items.Crew, crewId);
    return add ? items.FindOrAddLoadout(name) : items.FindLoadout(name);
}

const Loadout* FindRowLoadout(const ItemCollection& items, uint32_t crewId)
{
    return items.FindLoadout(ItemCollection::GetName(items.Crew, crewId));
}

// Returns the address of the field, so callers can read it, write it and tell it apart from other
// fields. The crew slot gives null because the crew member is kept in the rows, not in the
// loadout.
uint32_t* SlotField(Loadout& loadout, int32_t slot)
{
    switch (slot) {
    case kSlotWeapon:
        return &loadout.Weapon;
    case kSlotUtility1:
        return &loadout.Utility1;
    case kSlotUtility2:
        return &loadout.Utility2;
    case kSlotHat:
        return &loadout.Hat;
    default:
        return nullptr;
    }
}

// Looks only at crew members placed in a row. An item in the loadout of someone left out therefore
// still counts as free.
bool IsPlaced(const ItemCollection& items, const LoadoutRows& rows, uint32_t id, bool weapon)
{
    for (const uint32_t crewId : rows) {
        if (crewId == 0)
            continue;
        const Loadout* loadout = FindRowLoadout(items, crewId);
        if (!loadout)
            continue;
        if (weapon ? loadout->Weapon == id : (loadout->Utility1 == id || loadout->Utility2 == id))
            return true;
    }
    return false;
}

} // namespace

int32_t ClampLoadoutRowCount(int32_t rowCount)
{
    constexpr int32_t kMaxRows = 16;
    // 0 becomes 1 and 20 becomes 16; a value already in range passes without a log entry.
    const int32_t clamped = std::clamp(rowCount, 1, kMaxRows);
    if (clamped != rowCount)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "Loadout: " + std::to_string(rowCount) + " places asked for; it shows " +
                            std::to_string(clamped));
    return clamped;
}

LoadoutRows MakeLoadoutRows(const std::vector<uint32_t>& party, int32_t rowCount)
{
    LoadoutRows rows(static_cast<size_t>(ClampLoadoutRowCount(rowCount)), 0);
    // The smaller size bounds the copy: a party of 3 in 5 rows leaves two zeros, and members
    // beyond the last row are dropped.
    std::copy_n(party.begin(), std::min(party.size(), rows.size()), rows.begin());
    return rows;
}

LoadoutSelection MoveLoadoutSelection(LoadoutSelection from, int32_t rowCount, int32_t slotStep,
                                      int32_t rowStep)
{
    // The remainder of a negative number is negative in C++, hence the second step: from slot 0
    // one step left is -1, then -1 + 5 = 4, the last slot.
    const auto wrap = [](int32_t value, int32_t count) {
        return count < 1 ? 0 : ((value % count) + count) % count;
    };
    return {wrap(from.row + rowStep, rowCount), wrap(from.slot + slotStep, kSlotCount)};
}

void MarkSeen(ItemCollection& items, uint32_t id)
{
    for (ItemPool* pool : {&items.Inventory, &items.Hats, &items.Crew})
        pool->NewIds.erase(id);
}

void EquipChosen(ItemCollection& items, LoadoutRows& rows, size_t row, int32_t slot, uint32_t id)
{
    if (row >= rows.size())
        return;
    if (slot == kSlotCrew) {
        const uint32_t previous = rows[row];
        rows[row] = id;
        // Choosing 9 for the first row of {7, 8, 9} gives {9, 8, 7}. Id 0 is left out, since
        // otherwise every other empty place would receive the previous crew member.
        if (id != 0)
            for (size_t other = 0; other < rows.size(); ++other)
                if (other != row && rows[other] == id)
                    rows[other] = previous;
        return;
    }
    if (rows[row] == 0)
        return;
    // The loadout is created on demand. Nothing is added to the collection after this, so the
    // pointer stays good for the address comparisons below.
    Loadout* loadout = FindRowLoadout(items, rows[row], true);
    uint32_t* field = loadout ? SlotField(*loadout, slot) : nullptr;
    if (!field)
        return;
    // Hats are exempt from the check because they have a pool of their own.
    if (slot != kSlotHat && !ItemCollection::ContainsId(items.Inventory, id))
        id = 0;
    *field = id;
    if (id == 0 || slot == kSlotHat)
        return;
    // Goes through every loadout, including those of crew members not placed, so an item that
    // counted as free is also taken from them.
    for (Loadout& other : items.Loadouts) {
        if (slot == kSlotWeapon) {
            if (&other != loadout && other.Weapon == id)
                other.Weapon = 0;
            continue;
        }
        // Compares fields rather than loadouts, so moving a utility from the first to the second
        // slot of the same crew member clears the first.
        for (uint32_t* utility : {&other.Utility1, &other.Utility2})
            if (utility != field && *utility == id)
                *utility = 0;
    }
}

bool RemoveFromSlot(ItemCollection& items, LoadoutRows& rows, size_t row, int32_t slot)
{
    if (row >= rows.size() || rows[row] == 0)
        return false;
    // Only the place is emptied; the crew member's loadout keeps its items.
    if (slot == kSlotCrew) {
        rows[row] = 0;
        return true;
    }
    // Looks up without adding, so removing from a crew member who has no loadout creates none.
    Loadout* loadout = FindRowLoadout(items, rows[row], false);
    uint32_t* field = loadout ? SlotField(*loadout, slot) : nullptr;
    if (!field || *field == 0)
        return false;
    *field = 0;
    return true;
}

void StoreCrewOrder(const LoadoutRows& rows, std::vector<uint32_t>& party, std::vector<uint32_t>& order)
{
    party.clear();
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(party), [](uint32_t id) { return id != 0; });
    std::vector<uint32_t> displaced;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i < order.size()) {
            displaced.push_back(order[i]);
            order[i] = rows[i];
        } else {
            order.push_back(rows[i]);
        }
    }
    // Rows {5, 0, 2} over order {1, 2, 3, 4} give {5, 0, 2, 4} with 1, 2, 3 displaced. Inserting
    // those behind the rows makes {5, 0, 2, 1, 2, 3, 4}, and the cleanup below leaves {5, 2, 1, 3,
    // 4}.
    order.insert(order.begin() + std::min(rows.size(), order.size()), displaced.begin(), displaced.end());
    std::unordered_set<uint32_t> seen;
    // The first occurrence of an id wins, which keeps the rows' crew in front. The set is captured
    // by reference so that copies of the predicate share it.
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&seen](uint32_t id) { return id == 0 || !seen.insert(id).second; }),
                order.end());
}

bool IsWeaponClassAllowed(const_string_ref weaponClass, const std::vector<const_string_ref>& allowed)
{
    // Without the test for an empty class, an empty entry in `allowed` would match it.
    return !weaponClass.empty() && std::find(allowed.begin(), allowed.end(), weaponClass) != allowed.end();
}

bool HasFreeWeaponFor(const ItemCollection& items, const LoadoutRows& rows,
                      const std::vector<const_string_ref>& allowed)
{
    for (const ItemPool::Entry& entry : items.Inventory.Entries) {
        // The inventory holds weapons and utilities together; finding the name in the weapon table
        // is what makes an entry a weapon.
        const auto weapon = WeaponDefinition::GetTable().Find(entry.Name);
        if (weapon && IsWeaponClassAllowed(weapon->WeaponClass, allowed) &&
            !IsPlaced(items, rows, entry.Id, true))
            return true;
    }
    return false;
}

bool HasFreeUtility(const ItemCollection& items, const LoadoutRows& rows)
{
    for (const ItemPool::Entry& entry : items.Inventory.Entries)
        if (UtilityDefinition::GetTable().Find(entry.Name) && !IsPlaced(items, rows, entry.Id, false))
            return true;
    return false;
}

bool HasNewItemFor(const ItemCollection& items, const std::vector<const_string_ref>& allowed, int32_t slot)
{
    switch (slot) {
    case kSlotCrew:
        return !items.Crew.NewIds.empty();
    case kSlotHat:
        return !items.Hats.NewIds.empty();
    case kSlotUtility1:
    case kSlotUtility2:
        // Both kinds share one set of new ids, so each id has to be tested for its kind.
        return std::any_of(items.Inventory.NewIds.begin(), items.Inventory.NewIds.end(),
                           [&items](uint32_t id) { return items.IsUtility(id); });
    case kSlotWeapon:
        return std::any_of(items.Inventory.NewIds.begin(), items.Inventory.NewIds.end(), [&](uint32_t id) {
            const auto weapon =
                WeaponDefinition::GetTable().Find(ItemCollection::GetName(items.Inventory, id));
            return weapon && IsWeaponClassAllowed(weapon->WeaponClass, allowed);
        });
    default:
        return false;
    }
}

LoadoutGap FindLoadoutGap(const ItemCollection& items, const LoadoutRows& rows,
                          const std::function<std::vector<const_string_ref>(uint32_t)>& allowedFor)
{
    // Empty places come before any item gap. With 4 rows, a pool of 6 gives kMissingCrew and a
    // pool of 3 kMissingCrewMax. Past this point every row holds a crew member.
    if (std::find(rows.begin(), rows.end(), 0u) != rows.end())
        return {items.Crew.Entries.size() >= rows.size() ? LoadoutGap::kMissingCrew
                                                         : LoadoutGap::kMissingCrewMax,
                0};
    for (const uint32_t crewId : rows) {
        const Loadout* loadout = FindRowLoadout(items, crewId);
        // A crew member without a loadout is treated as carrying nothing.
        const Loadout record = loadout ? *loadout : Loadout{};
        // An empty slot is a gap only while something free could fill it, so a crew with no spare
        // items can still pass.
        if (record.Weapon == 0 && HasFreeWeaponFor(items, rows, allowedFor(crewId)))
            return {LoadoutGap::kMissingWeapon, crewId};
        if ((record.Utility1 == 0 || record.Utility2 == 0) && HasFreeUtility(items, rows))
            return {LoadoutGap::kMissingUtility, crewId};
    }
    return {};
}

float ConfirmLockSeconds(const ItemCollection& items, const LoadoutRows& rows)
{
    // The size of the whole crew pool decides, not the number of places filled: 3 crew members for
    // 4 rows give 2 seconds, 4 give none.
    return items.Crew.Entries.size() < rows.size() ? 2.0f : 0.0f;
}

} // namespace vek
