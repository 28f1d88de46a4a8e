// The battle owner's start of a battle, its ships and its repair after a load.
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/FactionDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/ScriptSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <cmath>

namespace vek {
namespace {

// Rejects infinite and NaN coordinates, so that a ship whose player start was left without a
// usable value is passed over in the search for an entry point.
bool IsFinite(fpVector2 point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// Takes null as not alive. An actor whose removal has begun counts as gone even with hit points
// left.
bool IsAlive(const Actor* actor)
{
    return actor && actor->RemovalState == 0 && actor->HitPoints > 0;
}

// Gives an empty name for an actor without a definition, so the crew test after a load needs no
// null check of its own.
std::string_view NameOf(const Actor& actor)
{
    return actor.ActorDef ? actor.ActorDef->GetName().view() : std::string_view();
}

} // namespace

void Simulator::OnBattleStart()
{
    // On a new campaign the captain may be spawned before any ship exists, and then stands at the
    // fallback entry point. The placement below corrects that.
    Actor* leader = GetLeaderActor();
    // A new campaign's first quests start here, before one of them may take the crew to its encounter.
    m_quests->RefreshCampaignQuests();
    // The player's ship is made here only when no quest has started its encounter.
    if (!m_quests->StartActiveQuestEncounter())
        GetOrCreatePlayerShip(0.0f);
    // The entry point is asked for again because the ship may have been made just above. The
    // camera snaps only after this, so it goes to the leader's final place.
    if (leader)
        m_actors->GetMovementSimulator().PlaceActorAt(*leader, GetPlayerShipEntryPoint());
    m_scripts->InitLevelScripts();
    m_world.GetSession().SetGameState(GameState::Roaming);
    if (leader)
        m_camera->SnapToEntity(*leader);
    m_tutorial->OnBattleStart();
}

Actor* Simulator::GetLeaderActor()
{
    // An id that no longer matches an actor falls through to the search, so a stale leader id
    // repairs itself.
    if (Actor* leader = m_world.Registry.FindActor(m_world.LeaderActorId))
        return leader;
    const Constants& constants = Constants::GetDefault();
    Actor* found = nullptr;
    // The walk cannot be stopped early, so the test on found keeps the first match and ignores
    // later ones.
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (!found && actor.ActorDef && actor.ActorDef->GetName() == constants.captain)
            found = &actor;
    });
    if (found) {
        m_world.LeaderActorId = found->Id;
        return found;
    }
    Actor* captain = m_entities->SpawnActor(constants.captain.view(), GetPlayerShipEntryPoint(), false);
    if (!captain) {
        if (!m_missingCaptainLogged)
            LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                            "Battle: no actor definition for the captain '" + constants.captain.str() + "'");
        // Only the log line is limited to one. Each later call still searches the actors and tries
        // the spawn again.
        m_missingCaptainLogged = true;
        return nullptr;
    }
    // The faction and the leader id are set before the flush and the crew's call, so both already
    // see this actor as the player's leader.
    captain->Faction = constants.playerFaction;
    m_world.LeaderActorId = captain->Id;
    m_entities->FlushPendingAdds();
    m_crew->AddCrewMember(*captain);
    return captain;
}

TileMap* Simulator::GetOrCreatePlayerShip(float dockingTime)
{
    // An existing ship is returned as it is: the docking time is then ignored and the starting
    // crew is not asked for again.
    if (TileMap* ship = m_world.FindTileMapById(m_world.PlayerShipId))
        return ship;
    const Constants& constants = Constants::GetDefault();
    TileMap* ship =
        SpawnFixedShip("ship", constants.playerShipPatchset.str(), constants.playerShipPatch.str(),
                       constants.playerShipHull.str(), true, dockingTime);
    if (ship)
        m_crew->EnsureStartingCrew();
    return ship;
}

fpVector2 Simulator::GetPlayerShipEntryPoint() const
{
    if (const TileMap* ship = m_world.FindTileMapById(m_world.PlayerShipId))
        return ship->playerStart;
    fpVector2 entry;
    bool found = false;
    // Without a player ship, the first map with a finite start decides. If there is none, the
    // entry keeps its default of (0, 0).
    m_world.Registry.TileMaps.ForEach([&](const TileMap& map) {
        if (!found && IsFinite(map.playerStart)) {
            entry = map.playerStart;
            found = true;
        }
    });
    return entry;
}

TileMap* Simulator::GetOrCreateEvacShip(const std::string& encounterName)
{
    if (TileMap* ship = m_world.FindTileMapById(m_world.EvacShipId))
        return ship;
    const Constants& constants = Constants::GetDefault();
    std::string patchset = constants.evacShipPatchset.str();
    std::string patch = constants.evacShipPatch.str();
    std::string hull = constants.evacShipHull.str();
    // A given name replaces all three constants together. When its encounter or faction is not
    // found, the three names become empty rather than falling back to the constants' ship.
    if (!encounterName.empty()) {
        const std::shared_ptr<EncounterDefinition> encounter =
            EncounterDefinition::GetTable().Find(encounterName);
        const std::shared_ptr<FactionDefinition> faction =
            encounter ? FactionDefinition::GetTable().Find(encounter->faction) : nullptr;
        patchset = faction ? faction->GetEvacPatchset().str() : std::string();
        patch = faction ? faction->GetEvacPatch().str() : std::string();
        hull = faction ? faction->GetEvacHull().str() : std::string();
    }
    TileMap* ship = SpawnFixedShip("evac", patchset, patch, hull, false, 0.0f);
    // The id is stored on success only, so after a failure the next call tries to build the ship
    // again.
    if (ship)
        m_world.EvacShipId = ship->Id;
    return ship;
}

TileMap* Simulator::SpawnFixedShip(const char* level, const std::string& patchset, const std::string& patch,
                                   const std::string& hull, bool playerShip, float dockingTime)
{
    const GeneratorDefinition generator(level, patchset, patch, hull, playerShip);
    try {
        // A failed release check while the ship is built becomes a null result, which the callers
        // test for. Other kinds of exception pass through to them.
        return m_entities->SpawnShip(generator, MissionSpawnRequests(), playerShip, dockingTime);
    } catch (const CheckReleaseError& error) {
        // The player's and the evacuation ship share this flag, so once either has failed, no
        // later failure of either is logged.
        if (!m_missingShipLogged)
            LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                            std::string("Battle: the ") + level + " ship " + patchset + "/" + patch +
                                " cannot be built: " + error.what());
        m_missingShipLogged = true;
        return nullptr;
    }
}

void Simulator::RepairAfterLoad()
{
    // The party comes first, because the camera's fallback below reads its first member.
    m_crew->RebuildParty();
    Actor* focus = m_actors->GetCurrentActor();
    // A dead or leaving current actor gives way to the first of the party. With an empty party the
    // focus is null and the camera is left alone.
    if (!IsAlive(focus))
        focus = m_world.Party.empty() ? nullptr : m_world.Registry.FindActor(m_world.Party.front());
    if (focus)
        m_camera->SnapToEntity(*focus);
    GameSession& session = m_world.GetSession();
    if (session.GetGameState() == GameState::Roaming) {
        const Constants& constants = Constants::GetDefault();
        const ItemPool& crew = session.GetPersistent().Items.Crew;
        const bool hasLeader = m_world.Registry.FindActor(m_world.LeaderActorId) != nullptr;
        // The actors are gathered before they are handled, so that no removal or placement happens
        // while the registry is being walked.
        std::vector<Actor*> aboard;
        m_world.Registry.Actors.ForEach([&](Actor& actor) {
            if (actor.Id != m_world.LeaderActorId && actor.Faction == constants.playerFaction &&
                ItemCollection::ContainsName(crew, NameOf(actor)))
                aboard.push_back(&actor);
        });
        for (Actor* actor : aboard) {
            // The leader was left out of the list above, so a captain found here is a second one
            // and is removed. Without a leader he is placed like the rest of the crew.
            if (hasLeader && actor->ActorDef->GetName() == constants.captain)
                m_entities->RemoveEntityById(actor->Id, true, true);
            else
                m_crew->PlaceCrewMember(*actor);
        }
    }
    // The loaded session is already on the space map, so the event is sent by hand for the
    // listeners that act on entering it.
    if (session.IsOnSpaceMap())
        session.spaceMapEnteredEvent.Emit();
    m_quests->RefreshQuestStates();
    m_actors->GetAlertSimulator().AlertActors();
}

} // namespace vek
