/*
 * Keeps the battle's crew actors in step with the campaign's crew pool, matching the two by
 * definition name. The state lives in the world: CrewIds lists who belongs to the crew and Party
 * who boards with it. Both hold entity ids that are looked up again at each use, so an id whose
 * actor is gone is skipped. EnsureStartingCrew spawns, enlists and then places a missing member,
 * while Recruit also writes the newcomer into the campaign record. The start of an encounter
 * triggers the choice between boarding at a player start and arriving by ship.
 */
#include "game/mission/crew/CrewSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/mission/crew/ShopSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameEvents.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace vek {
namespace {

constexpr int32_t kDockingEdgeReach = 2;

// Appends only a value not yet in the list, so a member who joins again keeps its old place in the
// order.
template <class T> void AddOnce(std::vector<T>& list, const T& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// An actor without a definition gets an empty name, which matches no named crew position and which
// Recruit does not save.
std::string_view NameOf(const Actor& actor)
{
    return actor.ActorDef ? actor.ActorDef->GetName().view() : std::string_view();
}

} // namespace

CrewSimulator::CrewSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world),
      m_encounterStarted(world.EncounterStarted.Connect(this, &CrewSimulator::JoinQuestEncounter))
{
}

void CrewSimulator::JoinQuestEncounter()
{
    // With the player's ship already in the world, or no quest that blocks the map, the crew needs
    // no help getting in.
    if (m_world.FindTileMapById(m_world.PlayerShipId) || !m_owner.GetQuestSimulator().FindMapBlockingQuest())
        return;
    bool ownStart = false;
    // A start whose x is not finite counts as no start; PlaceBoardingCrew tests maps the same way,
    // so it finds one whenever this does.
    m_world.Registry.TileMaps.ForEach([&](const TileMap& map) {
        ownStart = ownStart || (map.RemovalState == 0 && std::isfinite(map.playerStart.x));
    });
    if (ownStart) {
        // Spawning comes first because PlaceBoardingCrew walks the party that it fills. Without a
        // player ship PlaceCrewMember leaves the new actors alone, so they get their real place
        // only from the boarding step.
        EnsureStartingCrew();
        PlaceBoardingCrew();
        return;
    }
    // Otherwise the leader would stand in the void where the crew's ship docks.
    if (!m_owner.GetOrCreatePlayerShip(0.0f))
        return;
    if (Actor* leader = m_world.Registry.FindActor(m_world.LeaderActorId))
        m_owner.GetActorSimulator().GetMovementSimulator().PlaceActorAt(*leader,
                                                                        m_owner.GetPlayerShipEntryPoint());
}

// Accepts null, so the result of a registry lookup can be passed straight in.
bool CrewSimulator::IsAlive(const Actor* actor) const
{
    return actor && actor->RemovalState == 0 && actor->HitPoints > 0;
}

void CrewSimulator::Update(const UpdateInfo&)
{
    // Assigned afresh on each update, so the flag drops once the last living member with the
    // property dies.
    m_world.LootDetection = std::any_of(m_world.CrewIds.begin(), m_world.CrewIds.end(), [this](uint32_t id) {
        const Actor* actor = m_world.Registry.FindActor(id);
        return IsAlive(actor) && actor->ActorDef &&
               actor->ActorDef->properties.GetBool("LootDetection", false);
    });
}

void CrewSimulator::AddCrewMember(Actor& actor)
{
    AddOnce(m_world.CrewIds, actor.Id);
    AddOnce(m_world.Party, actor.Id);
}

void CrewSimulator::EnsureStartingCrew()
{
    // Counts the crew present per name. A fallen member that is not yet removed still counts, so
    // it is not spawned a second time.
    std::map<std::string, int, std::less<>> aboard;
    for (const uint32_t id : m_world.CrewIds)
        if (const Actor* actor = m_world.Registry.FindActor(id); actor && actor->RemovalState == 0)
            ++aboard[std::string(NameOf(*actor))];
    const Constants& constants = Constants::GetDefault();
    for (const ItemPool::Entry& entry : m_world.GetSession().GetPersistent().Items.Crew.Entries) {
        // Each actor aboard covers one entry of its name. With the record holding A, A, B and one
        // A aboard, the first A uses up the count, and the second A and B spawn.
        if (const auto found = aboard.find(entry.Name); found != aboard.end() && found->second > 0) {
            --found->second;
            continue;
        }
        Actor* actor =
            m_owner.GetEntitySimulator().SpawnActor(entry.Name, m_owner.GetPlayerShipEntryPoint(), true);
        if (!actor)
            continue;
        actor->Faction = constants.playerFaction;
        // Joining before placement lets the next member's search see this one's tile as taken; the
        // search for its own tile leaves the actor itself out.
        AddCrewMember(*actor);
        PlaceCrewMember(*actor);
    }
}

void CrewSimulator::PlaceCrewMember(Actor& actor)
{
    TileMap* ship = m_world.FindTileMapById(m_world.PlayerShipId);
    if (!ship)
        return;
    // The first position bearing the actor's name wins, and whether somebody stands there is not
    // checked.
    const CrewPosition* chosen = nullptr;
    for (const CrewPosition& position : ship->crewPositions)
        if (!chosen && !position.crewName.empty() && position.crewName == NameOf(actor))
            chosen = &position;
    // Fallen crew still in the registry block their tile too, as only the position is compared.
    const auto isFree = [&](const CrewPosition& position) {
        return std::none_of(m_world.CrewIds.begin(), m_world.CrewIds.end(), [&](uint32_t id) {
            const Actor* other = m_world.Registry.FindActor(id);
            return other && other != &actor && other->GetTilePosition() == position.tile;
        });
    };
    // The strict comparison keeps the first of equals: free positions of priority 1, 3 and 3 yield
    // the second one.
    if (!chosen)
        for (const CrewPosition& position : ship->crewPositions)
            if (position.crewName.empty() && isFree(position) &&
                (!chosen || position.priority > chosen->priority))
                chosen = &position;
    const fpVector2 place = chosen ? actor.TileToWorld(chosen->tile) : m_owner.GetPlayerShipEntryPoint();
    m_owner.GetActorSimulator().GetMovementSimulator().PlaceActorAt(actor, place);
}

void CrewSimulator::PlaceBoardingCrew()
{
    TileMap* boarded = nullptr;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (!boarded && map.Id != m_world.PlayerShipId && map.RemovalState == 0 &&
            std::isfinite(map.playerStart.x))
            boarded = &map;
    });
    if (!boarded)
        return;
    // Only living members use up a step: from a start at x 1000, three of them land at 1000, 1120
    // and 1240, and a dead one between them leaves no gap.
    fpVector2 place = boarded->playerStart;
    for (const uint32_t id : m_world.Party) {
        Actor* actor = m_world.Registry.FindActor(id);
        if (!IsAlive(actor))
            continue;
        m_owner.GetActorSimulator().GetMovementSimulator().PlaceActorAt(*actor, place);
        place.x += 120.0f;
    }
}

void CrewSimulator::Recruit(Actor& actor)
{
    actor.Faction = Constants::GetDefault().playerFaction;
    AddCrewMember(actor);
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    const std::string_view name = NameOf(actor);
    // A name the campaign's crew already holds gets no second entry or party place there, though
    // the actor has joined the battle's crew above.
    if (name.empty() || ItemCollection::ContainsName(items.Crew, name))
        return;
    items.Party.push_back(items.AddName(items.Crew, name));
    items.FindOrAddLoadout(name);
}

void CrewSimulator::OfferRecruit(Actor& actor)
{
    const std::string name(NameOf(actor));
    const auto persona = PersonaDefinition::GetTable().Find(name);
    // Without a persona the price is 0. No callback is passed, since the shop itself hands out the
    // crew member.
    m_owner.GetShopSimulator().Offer(name, persona ? persona->recruitCost : 0, "", nullptr);
}

void CrewSimulator::SyncCrewToSave()
{
    const ItemPool& crew = m_world.GetSession().GetPersistent().Items.Crew;
    // Collected first, because the removal below erases from the very list this loop walks. The
    // leader stays whatever the record says.
    std::vector<Actor*> leaving;
    for (const uint32_t id : m_world.CrewIds) {
        Actor* actor = m_world.Registry.FindActor(id);
        if (actor && id != m_world.LeaderActorId && !ItemCollection::ContainsName(crew, NameOf(*actor)))
            leaving.push_back(actor);
    }
    for (Actor* actor : leaving) {
        std::erase(m_world.CrewIds, actor->Id);
        std::erase(m_world.Party, actor->Id);
        m_owner.GetEntitySimulator().RemoveEntity(*actor, true);
    }
    // Runs after the removals, so the tiles of those who left are free for the newcomers.
    EnsureStartingCrew();
    FlushAssetsEvent.Emit();
}

void CrewSimulator::RebuildParty()
{
    m_world.Party.clear();
    for (const uint32_t id : m_world.CrewIds)
        if (IsAlive(m_world.Registry.FindActor(id)))
            m_world.Party.push_back(id);
}

// Appends to the list without clearing it, as GetCrewRoster does; the roster, unlike this one,
// includes the fallen.
void CrewSimulator::GetCrewActors(std::vector<Actor*>& out) const
{
    for (const uint32_t id : m_world.CrewIds)
        if (Actor* actor = m_world.Registry.FindActor(id); IsAlive(actor))
            out.push_back(actor);
}

void CrewSimulator::GetCrewRoster(std::vector<Actor*>& out) const
{
    const ItemPool& crew = m_world.GetSession().GetPersistent().Items.Crew;
    for (const uint32_t id : m_world.CrewIds)
        if (Actor* actor = m_world.Registry.FindActor(id);
            actor && ItemCollection::ContainsName(crew, NameOf(*actor)))
            out.push_back(actor);
}

bool CrewSimulator::IsAnyCrewAlive() const
{
    return std::any_of(m_world.CrewIds.begin(), m_world.CrewIds.end(),
                       [this](uint32_t id) { return IsAlive(m_world.Registry.FindActor(id)); });
}

iVector2 CrewSimulator::GetFallbackTile() const
{
    const TileMap* ship = m_world.FindTileMapById(m_world.PlayerShipId);
    return ship && !ship->crewPositions.empty() ? ship->crewPositions.front().tile : iVector2(0, 0);
}

bool CrewSimulator::IsAtDockingEdge(const Entity& entity) const
{
    const TileMap* ship = m_world.FindTileMapById(m_world.PlayerShipId);
    if (!ship)
        return true;
    // The exit tile counts from the ship's own tile. For a ship at column 10 with its exit at 20
    // the edge is 30, so column 28 and everything beyond it qualify, and 27 does not.
    const int32_t edge = ship->GetTilePosition().x + ship->exitTile.x;
    return entity.GetTilePosition().x >= edge - kDockingEdgeReach;
}

} // namespace vek
