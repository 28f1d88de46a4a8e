/*
 * Copies what survives into a new-game-plus campaign by name, since the fresh collection hands out
 * its own ids. Crew go first with their worn hats, then the remaining hats, then the certificates
 * and the plain campaign fields.
 */
#include "game/session/campaign/NewGamePlusCarryOver.h"

#include "game/definitions/items/TreasureDefinition.h"
#include "game/session/campaign/Persistent.h"

#include <string>

namespace vek {
namespace {

constexpr const char* kCertificate = "treasure_completion_certificate";
constexpr const char* kPostNewGamePlusConversation = "post_ngp";

void CarryOverCrew(const ItemCollection& old, ItemCollection& fresh)
{
    for (const ItemPool::Entry& crewmate : old.Crew.Entries) {
        fresh.AddUnique(fresh.Crew, crewmate.Name);
        // Made before the hat check, so crew without a hat also get a loadout, with its weapon and
        // utility slots not carried over.
        Loadout* loadout = fresh.FindOrAddLoadout(crewmate.Name);
        const Loadout* worn = old.FindLoadout(crewmate.Name);
        if (!loadout || !worn || worn->Hat == 0)
            continue;
        // A hat id the old pool no longer holds has no name to carry.
        const std::string& hat = ItemCollection::GetName(old.Hats, worn->Hat);
        if (!hat.empty())
            loadout->Hat = fresh.AddUnique(fresh.Hats, hat);
    }
    fresh.Crew.NewIds.clear();
}

void CarryOverHats(const ItemCollection& old, ItemCollection& fresh)
{
    // Hats already added with their wearers are found again by name, so their ids in the loadouts
    // stay valid.
    for (const ItemPool::Entry& hat : old.Hats.Entries)
        if (!hat.Name.empty())
            fresh.AddUnique(fresh.Hats, hat.Name);
    fresh.Hats.NewIds.clear();
}

void CarryOverCertificates(const ItemCollection& old, ItemCollection& fresh)
{
    if (!TreasureDefinition::GetTable().Find(kCertificate))
        return;
    // Two old certificates give three, none gives one. They are added as separate copies and stay
    // marked new, unlike the crew and hats.
    const size_t earned = ItemCollection::CountName(old.Inventory, kCertificate) + 1;
    for (size_t i = 0; i < earned; ++i)
        fresh.AddName(fresh.Inventory, kCertificate);
}

} // namespace

void CarryOverNewGamePlus(const Persistent& old, Persistent& fresh)
{
    CarryOverCrew(old.Items, fresh.Items);
    CarryOverHats(old.Items, fresh.Items);
    fresh.Difficulty = old.Difficulty;
    CarryOverCertificates(old.Items, fresh.Items);
    fresh.ShownTutorialPopups = old.ShownTutorialPopups;
    fresh.TutorialSkipped = old.TutorialSkipped;
    fresh.NewGamePlus = old.NewGamePlus;
    fresh.TotalPlayTime = old.TotalPlayTime;
    fresh.PendingConversation = kPostNewGamePlusConversation;
}

} // namespace vek
