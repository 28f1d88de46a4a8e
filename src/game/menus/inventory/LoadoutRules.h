#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vek {

struct ItemCollection;

// The slots of a loadout row, in the order its buttons stand.
enum LoadoutSlot : int32_t
{
    kSlotCrew = 0,
    kSlotWeapon = 1,
    kSlotUtility1 = 2,
    kSlotUtility2 = 3,
    kSlotHat = 4,
    kSlotCount = 5,
};

// The crew id placed in each row of the loadout menu, 0 for an empty place.
using LoadoutRows = std::vector<uint32_t>;

// The places of a loadout menu asked for `rowCount`: 1 to 16, logged when out of that range.
int32_t ClampLoadoutRowCount(int32_t rowCount);
// The rows' crew ids from the party, in its order; places past its end are empty.
LoadoutRows MakeLoadoutRows(const std::vector<uint32_t>& party, int32_t rowCount);

// The selected place and slot of the loadout menu.
struct LoadoutSelection
{
    int32_t row = 0;
    int32_t slot = 0;
};
// One key step: the slot by `slotStep`, the row by `rowStep`, each wrapping around (a row count below 1
// leaves the row at 0).
LoadoutSelection MoveLoadoutSelection(LoadoutSelection from, int32_t rowCount, int32_t slotStep,
                                      int32_t rowStep);

// Looking at an entry marks it seen in every pool.
void MarkSeen(ItemCollection& items, uint32_t id);

// Writes what was chosen for a row's slot into the collection. A crew member already placed elsewhere
// swaps places with the row's; a weapon is carried by one crew member and a utility once in the whole
// crew, so the chosen one leaves its former slot; a hat may be worn by many. Weapons and utilities not in
// the inventory count as none. Item slots of an empty place, and rows out of range, change nothing.
void EquipChosen(ItemCollection& items, LoadoutRows& rows, size_t row, int32_t slot, uint32_t id);

// Empties the slot of the row's crew member (slot 0: the place itself). False when nothing was there.
bool RemoveFromSlot(ItemCollection& items, LoadoutRows& rows, size_t row, int32_t slot);

// The party becomes the placed crew in row order, and the crew order starts with the rows' crew; the ids
// they displace follow right after, and every id is kept once.
void StoreCrewOrder(const LoadoutRows& rows, std::vector<uint32_t>& party, std::vector<uint32_t>& order);

// The weapon class is one the crew member may carry; an unclassed weapon fits nobody.
bool IsWeaponClassAllowed(const_string_ref weaponClass, const std::vector<const_string_ref>& allowed);
// An inventory weapon of an allowed class that no placed crew member carries.
bool HasFreeWeaponFor(const ItemCollection& items, const LoadoutRows& rows,
                      const std::vector<const_string_ref>& allowed);
// An inventory utility that no placed crew member carries.
bool HasFreeUtility(const ItemCollection& items, const LoadoutRows& rows);
// Something not looked at yet that would fit the slot of a crew member allowed those weapon classes.
bool HasNewItemFor(const ItemCollection& items, const std::vector<const_string_ref>& allowed, int32_t slot);

// The first gap of a loadout about to be confirmed; the rows are examined in order.
struct LoadoutGap
{
    enum Kind
    {
        kNone,
        kMissingCrew,
        // A place is empty and the crew pool has no one left to fill it.
        kMissingCrewMax,
        kMissingWeapon,
        kMissingUtility,
    };
    Kind kind = kNone;
    // The crew member lacking an item.
    uint32_t crewId = 0;
};
// `allowedFor` gives the weapon classes of a crew member by its id.
LoadoutGap FindLoadoutGap(const ItemCollection& items, const LoadoutRows& rows,
                          const std::function<std::vector<const_string_ref>(uint32_t)>& allowedFor);

// The seconds the confirmation stays locked: a party short of crew members is worth a second look.
float ConfirmLockSeconds(const ItemCollection& items, const LoadoutRows& rows);

} // namespace vek
