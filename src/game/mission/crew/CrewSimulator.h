#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/iVector2.h"

#include <vector>

namespace vek {

class Actor;
class Entity;
class Simulator;
class World;
struct UpdateInfo;

// The player's crew in the battle: the world's crew ids and party, and the crew members of the campaign
// record aboard the player's ship. Actors spawn with the player's faction of the constants.
class CrewSimulator
{
public:
    CrewSimulator(Simulator& owner, World& world);

    // The world's loot-detection flag: set while a living crew member has "LootDetection" (its own, or
    // from a perk, modifier or utility).
    void Update(const UpdateInfo&);

    // Joins the world's crew ids and the party, once each.
    void AddCrewMember(Actor& actor);
    // Every crew member of the campaign record that the battle's crew lacks (by definition name, as often as
    // the record holds it) spawns on the player's ship and is placed.
    void EnsureStartingCrew();
    // On the player's ship: at the crew position named after the actor, else at the free unnamed crew
    // position of the highest priority (the first of equals), else at the ship's entry point. Nothing
    // without a ship.
    void PlaceCrewMember(Actor& actor);
    // The party steps aboard the other ship: at its player start, a tile apart along the deck; nothing when
    // only the player's ship is there.
    void PlaceBoardingCrew();
    // The actor takes the player's faction and joins the crew, the campaign's crew and its mission party.
    void Recruit(Actor& actor);
    // Offers the actor's persona in the shop at its recruiting cost; taken, it is recruited.
    void OfferRecruit(Actor& actor);
    // Crew of the battle whose names the campaign no longer holds leave silently, missing ones come aboard;
    // then the assets are flushed (FlushAssetsEvent).
    void SyncCrewToSave();
    // The party becomes the crew actors that are alive, in the order of the crew ids (after a load).
    void RebuildParty();

    // The crew actors in the world that are not removed and have hit points left.
    void GetCrewActors(std::vector<Actor*>& out) const;
    // The crew actors whose names the campaign's crew holds.
    void GetCrewRoster(std::vector<Actor*>& out) const;
    bool IsAnyCrewAlive() const;
    // The first crew position of the player's ship; (0, 0) without one.
    iVector2 GetFallbackTile() const;
    // True without a player ship; else whether the entity stands within two tiles of its docking edge (its
    // exit tile's column).
    bool IsAtDockingEdge(const Entity& entity) const;

private:
    bool IsAlive(const Actor* actor) const;
    // A quest that keeps the crew off the map sent it to its encounter without its own ship: the crew comes
    // aboard at the encounter's player start, or, when it has none, arrives on its own ship, docked.
    void JoinQuestEncounter();

    Simulator& m_owner;
    World& m_world;
    ConnectionHandle m_encounterStarted;
};

} // namespace vek
