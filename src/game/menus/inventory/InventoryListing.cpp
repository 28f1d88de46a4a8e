/*
 * Works out what the inventory menu shows and permits for a mode, an opening context and a crew
 * member. The context sets the starting flags; the mode picks one of the campaign's pools, the
 * look and the item held now; the Mark helpers write why an item cannot be chosen. A last pass
 * adds each pool entry's state to the same map, keyed by id. The result points into the campaign's
 * collection, so that collection has to outlive it.
 */
#include "game/menus/inventory/InventoryListing.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/inventory/LoadoutRules.h"
#include "game/session/campaign/CrewAssembly.h"
#include "game/session/campaign/Persistent.h"

#include <algorithm>

namespace vek {
namespace {

// Viewing and unknown contexts get no flags. These are starting values, which
// BuildInventoryListing later adapts to the listed pool.
int32_t ContextFlags(int32_t context)
{
    switch (context) {
    case InventoryListing::kOpenedToSell:
        return InventoryListing::kSell;
    case InventoryListing::kOpenedForSlot:
        return InventoryListing::kChoose | InventoryListing::kSell;
    case InventoryListing::kOpenedByLootFlow:
        return InventoryListing::kSell | InventoryListing::kCapacityCheck;
    default:
        return 0;
    }
}

// Looks through the loadouts of the party alone, so an item carried by a crew member outside the
// party does not count. Members without a loadout record are passed over.
bool IsPartyItem(const ItemCollection& items, const std::vector<uint32_t>& party, uint32_t id)
{
    for (const uint32_t crewId : party) {
        const Loadout* l = items.FindLoadout(ItemCollection::GetName(items.Crew, crewId));
        if (l &&
            (l->CrewId == id || l->Weapon == id || l->Utility1 == id || l->Utility2 == id || l->Hat == id))
            return true;
    }
    return false;
}

void MarkWeapons(InventoryListing& listing, const ItemCollection& items, const ActorDefinition& actor)
{
    for (const ItemPool::Entry& entry : items.Inventory.Entries) {
        if (entry.Id == 0)
            continue;
        // The lookup is by name. A weapon whose class is empty suits every actor and gets no
        // error.
        const auto weapon = WeaponDefinition::GetTable().Find(entry.Name);
        // operator[] creates the record here; the final pass of BuildInventoryListing adds the
        // state to it and leaves the error alone.
        if (!weapon)
            listing.entries[entry.Id].error = "info_error_not_a_weapon";
        else if (!weapon->WeaponClass.empty() &&
                 !IsWeaponClassAllowed(weapon->WeaponClass, actor.weaponClasses))
            listing.entries[entry.Id].error = "info_error_wrong_weapon_class";
    }
}

void MarkUtilities(InventoryListing& listing, const ItemCollection& items)
{
    for (const ItemPool::Entry& entry : items.Inventory.Entries)
        if (entry.Id != 0 && !items.IsUtility(entry.Id))
            listing.entries[entry.Id].error = "info_error_not_a_utility";
}

} // namespace

const InventoryListing::Entry* InventoryListing::Find(uint32_t id) const
{
    const auto found = entries.find(id);
    return found == entries.end() ? nullptr : &found->second;
}

InventoryListing BuildInventoryListing(Persistent& campaign, int32_t mode, int32_t context, uint32_t crewId)
{
    ItemCollection& items = campaign.Items;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    InventoryListing listing;
    listing.flags = ContextFlags(context);
    if (options)
        listing.columns = std::max(1, options->DefaultInventoryGridWidth);

    std::shared_ptr<ActorDefinition> actor;
    const Loadout* loadout = nullptr;
    // An id of 0, or one not in the crew, leaves actor and loadout null; the item modes then mark
    // no errors and have no current item.
    if (crewId != 0 && ItemCollection::ContainsId(items.Crew, crewId)) {
        const std::string& name = ItemCollection::GetName(items.Crew, crewId);
        ActorChangeSources sources;
        actor = BuildCrewActorDefinition(name.c_str(), items, campaign.Difficulty, campaign.PersonaStates,
                                         sources, nullptr, false, true);
        loadout = items.FindLoadout(name);
    }

    switch (mode) {
    case InventoryListing::kCrewMembers: {
        listing.pool = &items.Crew;
        listing.currentId = crewId;
        int32_t columns = options ? options->CrewInventoryGridWidth : 3;
        // Three columns hold nine members in three rows; the tenth widens the grid to four.
        if (columns == 3 && items.Crew.Entries.size() > 9)
            columns = 4;
        listing.columns = std::max(1, columns);
        listing.layout = options && !options->TopCenterAdjustCrewMenu
                             ? InventoryListing::kLayoutCentred
                             : InventoryListing::kLayoutCentredHorizontally;
        listing.buttonKind = InventoryListing::kButtonPortrait;
        listing.cell = {180.0f, 180.0f};
        listing.headerId = "menu_items_character";
        break;
    }
    // A crew member without a loadout record yet gets one on choosing, so its choice is checked the same.
    case InventoryListing::kWeapons:
        listing.pool = &items.Inventory;
        if (actor) {
            listing.currentId = loadout ? loadout->Weapon : 0;
            listing.compareName = ItemCollection::GetName(items.Inventory, listing.currentId);
            // Without a name for the held id, the comparison uses the weapon of the built actor
            // definition instead.
            if (listing.compareName.empty())
                listing.compareName = actor->weapon.str();
            MarkWeapons(listing, items, *actor);
        }
        break;
    case InventoryListing::kUtilities1:
    case InventoryListing::kUtilities2:
        listing.pool = &items.Inventory;
        if (actor) {
            if (loadout)
                listing.currentId =
                    mode == InventoryListing::kUtilities1 ? loadout->Utility1 : loadout->Utility2;
            MarkUtilities(listing, items);
        }
        break;
    case InventoryListing::kHats:
        listing.pool = &items.Hats;
        listing.currentId = loadout ? loadout->Hat : 0;
        listing.headerId = "menu_items_hats";
        break;
    case InventoryListing::kAllItems:
        listing.pool = &items.Inventory;
        break;
    default:
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "Inventory mode " + std::to_string(mode) +
                            " is unknown; every item shows, none can be chosen");
        // Returning here skips the sort flag and the state pass, so the entries map stays empty
        // and Find answers null for each id.
        listing.pool = &items.Inventory;
        listing.flags = 0;
        return listing;
    }
    // Sorting and selling are for the item pool: when opened for a slot, the flags 10 become 14
    // for items and 8 for crew or hats.
    const bool itemList = listing.pool == &items.Inventory;
    if (itemList)
        listing.flags |= InventoryListing::kSort;
    else
        listing.flags &= InventoryListing::kChoose | InventoryListing::kCapacityCheck;

    for (const ItemPool::Entry& entry : listing.pool->Entries) {
        InventoryListing::Entry& state = listing.entries[entry.Id];
        // Current is tested first, so the item in the slot being filled shows as current although
        // the party carries it too. A hat is either current or has no state.
        if (entry.Id == listing.currentId)
            state.state = InventoryListing::kStateCurrent;
        else if (itemList
                     ? IsPartyItem(items, items.Party, entry.Id)
                     : mode == InventoryListing::kCrewMembers &&
                           std::find(items.Party.begin(), items.Party.end(), entry.Id) != items.Party.end())
            state.state = InventoryListing::kStateEquipped;
    }
    return listing;
}

} // namespace vek
