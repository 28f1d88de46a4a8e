/*
 * Turns an outset into campaign state, either replacing what the campaign holds or adding to it.
 * The replacing form takes the crew off the player ship, empties the item collection and then
 * refills it, before it rewrites quests, encounter progress and the territory. The additive form
 * runs the same crew, item and hat steps without the clearing, so those steps have to cope with a
 * collection that already has content. Names are looked up in the definition tables, and most
 * unknown ones are skipped without an error.
 */
#include "game/session/campaign/OutsetApplication.h"

#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/campaign/OutsetDefinition.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/session/campaign/CampaignHost.h"
#include "game/session/campaign/Persistent.h"
#include "game/space/TerritoryDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

// A level outside the table gives 0, not the nearest entry: with amounts {0, 100, 250}, level 2
// gives 250 and level 3 gives 0.
int32_t ThresholdAt(const ExperienceDefinition& experience, int32_t level)
{
    const std::vector<int32_t>& amounts = experience.GetAmounts();
    return level >= 0 && size_t(level) < amounts.size() ? amounts[size_t(level)] : 0;
}

// The named item, new to the inventory, in the crew member's slot when the table knows the name.
template <class Definition>
void EquipIfKnown(const DefinitionTable<Definition>& table, const_string_ref name, ItemCollection& items,
                  uint32_t Loadout::*slot, std::string_view crewName)
{
    if (name.empty() || !table.Find(name))
        return;
    // Each call adds a separate copy, so two crew members with the same weapon name hold different
    // ids. The copy stays in the inventory even when no loadout is found for it.
    const uint32_t id = items.AddName(items.Inventory, name.view());
    if (Loadout* loadout = items.FindLoadout(crewName))
        loadout->*slot = id;
}

void RemoveCrewOnPlayerShip(World& world, CampaignHost& host)
{
    if (world.PlayerShipId == 0)
        return;
    // Gathered first and removed afterwards, because removing an entity inside ForEach could
    // change the registry while it is being walked.
    std::vector<Actor*> aboard;
    world.Registry.Actors.ForEach([&](Actor& actor) {
        if (uint32_t(actor.ParentMapId) == world.PlayerShipId)
            aboard.push_back(&actor);
    });
    for (Actor* actor : aboard)
        host.RemoveEntity(*actor);
}

void ApplyCompletedQuests(const OutsetDefinition& outset, QuestState& quests)
{
    const DefinitionTable<QuestDefinition>& table = QuestDefinition::GetTable();
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const const_string_ref name = table.GetAt(i)->GetName();
        const std::shared_ptr<QuestState::StateType> state = quests.Find(name.view());
        if (!state)
            continue;
        // Quests the outset does not list are set back to not completed, so the result does not
        // depend on earlier progress. The scan is driven by the quest table; a listed name without
        // a definition has no effect.
        const bool listed = std::ranges::find(outset.completedQuests, name) != outset.completedQuests.end();
        state->Completed = listed;
        state->Presentation = listed ? 2 : 0;
    }
}

void ResetEncounterProgress(Persistent& persistent)
{
    for (auto& [name, progress] : persistent.Encounters) {
        // Visited and MaxReputation are left alone; ApplyCompletedEncounters reads the latter
        // afterwards.
        progress.Taken.clear();
        progress.Completed = false;
        Counter::SetAndAccumulate(progress, 0, persistent);
    }
    // Set outright after the loop, so the total is 0 even if it did not match the sum of the
    // encounters.
    persistent.Reputation = 0;
    persistent.RoundsPlayed = 0;
}

// The shop items the outset's reputation already paid for count as taken: those at the end of the list.
void ApplyCompletedEncounters(const OutsetDefinition& outset, Persistent& persistent)
{
    const DefinitionTable<EncounterDefinition>& encounters = EncounterDefinition::GetTable();
    for (const OutsetDefinition::CompletedEncounter& completed : outset.completedEncounters) {
        const std::shared_ptr<EncounterDefinition> encounter = encounters.Find(completed.name);
        if (!encounter)
            continue;
        // Keyed by the shared location name, so encounters with the same location write to one
        // record and the last listed one decides its reputation. A record created here offers 0
        // points, which leaves the loop below with nothing to insert.
        EncounterProgress& progress = persistent.Encounters[encounter->sharedLocationName.str()];
        progress.Completed = true;
        Counter::SetAndAccumulate(progress, completed.reputation, persistent);
        // Signed, so that a shop list longer than the reputation on offer starts at 0 instead of wrapping.
        const int64_t shopItems = int64_t(encounter->masterLoot.size());
        const int64_t offered = progress.MaxReputation;
        // With 10 points offered, 4 shop items and a reputation of 8, this inserts 6 and 7; a
        // reputation of 6 or less inserts nothing.
        for (int64_t i = std::max<int64_t>(0, offered - shopItems); i < completed.reputation && i < offered;
             ++i)
            progress.Taken.insert(uint32_t(i));
    }
}

void ApplyTerritory(const OutsetDefinition& outset, Persistent& persistent)
{
    if (outset.territory.empty() || outset.territory.view() == persistent.Territory)
        return;
    const DefinitionTable<TerritoryDefinition>& territories = TerritoryDefinition::GetTable();
    // Name and index change together or not at all; an unknown territory keeps the current pair.
    if (const std::optional<size_t> index = territories.FindIndex(outset.territory.view())) {
        persistent.Territory = outset.territory.str();
        persistent.TerritoryIndex = uint32_t(*index);
    }
}

} // namespace

// Takes 64 bits so that a caller can add two 32-bit amounts without overflow before the range is
// applied.
int32_t ClampMoney(int64_t money)
{
    return int32_t(std::clamp<int64_t>(money, 0, Persistent::kMaxMoney));
}

void ApplyOutsetCrew(const OutsetDefinition& outset, Persistent& persistent)
{
    ItemCollection& items = persistent.Items;
    for (const OutsetDefinition::Crewmate& crewmate : outset.crew) {
        // A crew member without a persona is skipped entirely: no crew entry, party place or
        // equipment.
        PersonaState* persona = persistent.PersonaStates.Find(crewmate.name.view());
        if (!persona)
            continue;
        for (const auto& [type, level] : crewmate.levels)
            if (const std::shared_ptr<ExperienceDefinition> experience = persona->Thresholds->Find(type))
                persona->SetExperience(type.view(), ThresholdAt(*experience, level));
        const std::string_view name = crewmate.name.view();
        // The crew a campaign starts with is its first mission party, as a recruit joins it: without it the
        // loadout would show no one and the first win would share its experience among no one.
        const uint32_t crewId = items.AddUnique(items.Crew, name);
        // An additive outset can name someone already in the party, who must not be listed twice.
        if (std::find(items.Party.begin(), items.Party.end(), crewId) == items.Party.end())
            items.Party.push_back(crewId);
        // Has to come after the crew entry, without which no loadout is made, and before the
        // equipping, which only looks for an existing loadout.
        items.FindOrAddLoadout(name);
        EquipIfKnown(WeaponDefinition::GetTable(), crewmate.weapon, items, &Loadout::Weapon, name);
        EquipIfKnown(UtilityDefinition::GetTable(), crewmate.utility1, items, &Loadout::Utility1, name);
        EquipIfKnown(UtilityDefinition::GetTable(), crewmate.utility2, items, &Loadout::Utility2, name);
        const std::shared_ptr<ActorDefinition> actor = ActorDefinition::GetTable().Find(name);
        if (actor && !actor->hat.empty()) {
            const uint32_t hat = items.AddUnique(items.Hats, actor->hat.view());
            if (Loadout* loadout = items.FindLoadout(name))
                loadout->Hat = hat;
        }
    }
}

void ApplyOutsetItems(const OutsetDefinition& outset, Persistent& persistent)
{
    // One matching table is enough. A name listed twice gives two copies, unlike the hats below.
    for (const const_string_ref item : outset.items)
        if (WeaponDefinition::GetTable().Find(item) || UtilityDefinition::GetTable().Find(item) ||
            TreasureDefinition::GetTable().Find(item))
            persistent.Items.AddName(persistent.Items.Inventory, item.view());
}

void ApplyOutsetHats(const OutsetDefinition& outset, Persistent& persistent)
{
    for (const const_string_ref hat : outset.hats)
        if (HatDefinition::GetTable().Find(hat))
            persistent.Items.AddUnique(persistent.Items.Hats, hat.view());
}

void ApplyOutset(const OutsetDefinition& outset, Persistent& persistent, World& world, CampaignHost& host)
{
    // Checked before anything is touched, so a call during an encounter leaves the campaign as it
    // was.
    if (world.CurrentEncounter)
        return;
    RemoveCrewOnPlayerShip(world, host);
    ItemCollection& items = persistent.Items;
    items.Loadouts.clear();
    ItemCollection::ClearPool(items.Crew);
    ItemCollection::ClearPool(items.Hats);
    ItemCollection::ClearPool(items.Inventory);
    items.Party.clear();
    items.CrewOrder.clear();

    persistent.Money = ClampMoney(outset.money);
    // Zero or less means the outset does not set a size, and the limit is left as it is.
    if (outset.inventorySize > 0)
        items.Inventory.SizeLimit = uint32_t(outset.inventorySize);
    // Must precede the crew step, which sets experience from the outset's levels; resetting later
    // would discard it.
    persistent.PersonaStates.ResetAll();

    ApplyOutsetCrew(outset, persistent);
    items.Crew.NewIds.clear();
    ApplyOutsetItems(outset, persistent);
    // Cleared only now because the crew step also put weapons and utilities into this pool. What a
    // campaign starts with is not shown as new.
    items.Inventory.NewIds.clear();
    ApplyOutsetHats(outset, persistent);
    items.Hats.NewIds.clear();

    ApplyCompletedQuests(outset, persistent.Quests);
    ResetEncounterProgress(persistent);
    ApplyCompletedEncounters(outset, persistent);
    ApplyTerritory(outset, persistent);
    host.EnterTerritory();
    // The node name is looked up in the current territory's map, so the territory has to be
    // applied first. An unknown name keeps the present node.
    if (!outset.spaceMapPosition.empty())
        if (const std::optional<int> node = host.FindSpaceMapNode(outset.spaceMapPosition.str()))
            persistent.SpaceMapNode = *node;
}

void ApplyOutset(std::string_view name, Persistent& persistent, World& world, CampaignHost& host)
{
    if (world.CurrentEncounter)
        return;
    if (const std::shared_ptr<OutsetDefinition> outset = OutsetDefinition::GetTable().Find(name))
        ApplyOutset(*outset, persistent, world, host);
}

void ApplyAdditiveOutset(const OutsetDefinition& outset, Persistent& persistent)
{
    // Negative outset money is a deduction that stops at 0: 300 held and -500 granted leaves 0.
    persistent.Money = ClampMoney(int64_t(persistent.Money) + outset.money);
    // The new ids are not cleared here, so what these steps add stays marked as new to the player.
    ApplyOutsetCrew(outset, persistent);
    ApplyOutsetItems(outset, persistent);
    ApplyOutsetHats(outset, persistent);
}

} // namespace vek
