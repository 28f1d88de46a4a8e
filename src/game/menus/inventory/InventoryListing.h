#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/session/campaign/ItemCollection.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vek {

struct Persistent;

// What the inventory menu lists and what it lets the player do there, worked out when it opens.
struct InventoryListing
{
    // The lists shown: the loadout slots plus one.
    enum Mode : int32_t
    {
        kCrewMembers = 0,
        kWeapons = 1,
        kUtilities1 = 2,
        kUtilities2 = 3,
        kHats = 4,
        kAllItems = 5,
    };
    // Who opened it.
    enum Context : int32_t
    {
        kOpenedToSell = 0,
        kOpenedForSlot = 1,
        kOpenedToView = 2,
        kOpenedByLootFlow = 3,
    };
    enum Flag : int32_t
    {
        kCapacityCheck = 1,
        kSell = 2,
        kSort = 4,
        kChoose = 8,
    };
    enum State : int32_t
    {
        kStateNone = 0,
        // What the slot holds now.
        kStateCurrent = 1,
        // Carried by a crew member of the party.
        kStateEquipped = 2,
    };
    struct Entry
    {
        // A text id; why the entry cannot be chosen, empty when it can.
        std::string error;
        int32_t state = kStateNone;
    };
    // Portrait buttons for the crew, plain ones for the rest.
    static constexpr int32_t kButtonPlain = 0;
    static constexpr int32_t kButtonPortrait = 2;
    enum Layout : int32_t
    {
        kLayoutNone = 0,
        kLayoutCentred = 1,
        kLayoutCentredHorizontally = 2,
    };

    // One of the campaign's pools; sorting reorders the campaign's own list.
    ItemPool* pool = nullptr;
    uint32_t currentId = 0;
    std::unordered_map<uint32_t, Entry> entries;
    // The item the crew member holds in the slot, compared with the focused one.
    std::string compareName;
    int32_t flags = 0;
    int32_t buttonKind = kButtonPlain;
    int32_t layout = kLayoutNone;
    int32_t columns = 4;
    fpVector2 cell{240.0f, 150.0f};
    // The header's text id; empty keeps the layout's.
    std::string headerId;

    bool Has(Flag flag) const { return (flags & flag) != 0; }
    const Entry* Find(uint32_t id) const;
};

// The listing of the mode for the crew member of that id (0: none), opened in that context. A mode
// outside the known ones lists every item and allows nothing.
InventoryListing BuildInventoryListing(Persistent& campaign, int32_t mode, int32_t context, uint32_t crewId);

} // namespace vek
