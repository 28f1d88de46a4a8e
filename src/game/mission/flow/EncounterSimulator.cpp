/*
 * Takes the battle from one encounter to the next, driven by the session's pending trigger. One
 * Update leaves the old encounter and asks for a save; a later one starts a worker job that
 * generates the new ship, and FinishLoad brings the result into the world. EncounterState goes
 * from none through loading and docking to under way, and Update stands still while loading is
 * set. A failed load clears the encounter again and returns to the space map.
 */
#include "game/mission/flow/EncounterSimulator.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/MissionObjectiveType.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameEvents.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>

namespace vek {
namespace {

constexpr float kNoTimeLimit = -1.0f;

void Log(int level, const std::string& text)
{
    LogHandler::Log(LogChannel::kScript, level, "Encounter: " + text);
}

} // namespace

EncounterSimulator::EncounterSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world),
      m_exitConnection(world.MissionExitConfirmed.Connect(this, &EncounterSimulator::OnExitConfirmed))
{
}

EncounterSimulator::~EncounterSimulator() = default;

void EncounterSimulator::OnExitConfirmed()
{
    GameSession& session = m_world.GetSession();
    // A second confirmation during a running fade is ignored, so it cannot restart the timer.
    if (!m_world.CurrentEncounter || session.colourFadeState != GameSession::kColourFadeNone)
        return;
    session.colourFadeState = GameSession::kColourFadeLeave;
    session.colourFadeRemaining = kExitFadeSeconds;
    session.colourFadeDuration = kExitFadeSeconds;
}

void EncounterSimulator::RecordLowestDifficulty()
{
    Persistent& campaign = m_world.GetSession().GetPersistent();
    if (const std::optional<size_t> index = DifficultyDefinition::GetTable().FindIndex(campaign.Difficulty))
        campaign.LowestDifficultyIndex = std::min(campaign.LowestDifficultyIndex, uint32_t(*index));
    AchievementProgress::Instance().ResetCounters(2);
}

// The ship FinishLoad recorded or, when that id finds no map, the first map that is not the
// player's ship.
const TileMap* EncounterSimulator::FindShip() const
{
    const TileMap* ship = m_world.FindTileMapById(m_shipId);
    m_world.Registry.TileMaps.ForEach([&](const TileMap& map) {
        if (!ship && map.Id != m_world.PlayerShipId)
            ship = &map;
    });
    return ship;
}

void EncounterSimulator::Update(const UpdateInfo&)
{
    // A trigger that arrives during a load stays pending until the load has ended.
    if (loading)
        return;
    if (m_world.EncounterState == kStateDocking) {
        const TileMap* ship = FindShip();
        if (ship && ship->dockingState == DockingState::Docked)
            GoUnderWay();
    }
    GameSession& session = m_world.GetSession();
    if (!session.pendingTrigger)
        return;
    // Held by its own pointer: the rules may replace the session's.
    const std::shared_ptr<EncounterTrigger> trigger = session.pendingTrigger;
    // True from HandleTrigger keeps the trigger for another Update. The comparison spares a new
    // trigger that was set while this one was handled.
    if (!HandleTrigger(*trigger) && session.pendingTrigger == trigger)
        session.pendingTrigger.reset();
}

bool EncounterSimulator::HandleTrigger(EncounterTrigger& trigger)
{
    GameSession& session = m_world.GetSession();
    std::string name;
    session.GetPersistent().Quests.ResolveEncounter(trigger.encounter, name);
    std::shared_ptr<const EncounterDefinition> encounter = EncounterDefinition::GetTable().Find(name);
    if (!encounter) {
        Log(LogHandler::kWarning, "unknown encounter '" + name + "' dropped");
        return false;
    }
    // Already in this encounter: unless a restart is asked for, leaving the space map is enough
    // and the ship stays as it is.
    if (m_world.CurrentEncounter && m_world.CurrentEncounter->GetName().view() == name && !trigger.restart) {
        session.LeaveSpaceMap();
        return false;
    }
    // First pass of two. The old encounter is gone before the save is requested, and the trigger
    // stays pending with its flag set, so the next Update passes this block and starts the load.
    if (!trigger.transitionStarted) {
        trigger.transitionStarted = true;
        session.LeaveSpaceMap();
        LeaveCurrentEncounter();
        SaveRequestedEvent.Emit(kSaveNow);
        return true;
    }
    StartLoad(std::move(encounter), trigger);
    return false;
}

void EncounterSimulator::LeaveCurrentEncounter()
{
    // Crew members who are not aboard the home ship are placed at its player start first, since
    // the ships they may stand on are removed next.
    if (TileMap* home = m_world.FindTileMapById(m_world.PlayerShipId)) {
        for (const uint32_t id : m_world.CrewIds) {
            Actor* actor = m_world.Registry.FindActor(id);
            if (actor && actor->RemovalState == 0 && m_world.GetTileMapIdAtEntity(*actor) != home->Id)
                m_owner.GetActorSimulator().GetMovementSimulator().PlaceActorAt(*actor, home->playerStart);
        }
    }
    // Collected first, so that no removal is queued while the registry is being walked.
    std::vector<TileMap*> ships;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (map.Id != m_world.PlayerShipId)
            ships.push_back(&map);
    });
    for (TileMap* ship : ships)
        m_owner.GetEntitySimulator().RemoveEntity(*ship, true);
    // RemoveEntity only queues; the flush takes the ships out before the encounter's state is
    // cleared and the next ship can join.
    m_owner.GetEntitySimulator().FlushPendingRemovals();
    m_world.Spawns.Clear();
    m_world.CurrentEncounter.reset();
    m_world.EncounterLocation.clear();
    m_world.MissionObjectives.clear();
    m_world.LootTaken.clear();
    m_world.EncounterState = kStateNone;
    m_world.MissionCompleteFlag = false;
    m_shipId = 0;
}

void EncounterSimulator::StartLoad(std::shared_ptr<const EncounterDefinition> encounter,
                                   const EncounterTrigger& trigger)
{
    m_world.CurrentEncounter = encounter;
    m_world.EncounterLocation = trigger.location;
    m_world.EncounterState = kStateLoading;
    // Must come before the job starts, because FinishLoad hands the requests gathered here to
    // SpawnShip.
    PrepareMission(*encounter);
    // Set before Start: without work queues the job runs inside that call and FinishLoad clears
    // the flag, so setting it afterwards would leave Update stuck.
    loading = true;
    loadingBar = encounter->missionType == EncounterKind::Bar;
    // Destroys an earlier job, waiting for it if it runs, before the new one is built; assignment
    // alone would build the new one first.
    m_job.reset();
    m_job = std::make_unique<EncounterLoadJob>(m_world.Tilesets, encounter, Random::GetGlobal().NextUInt32());
    m_job->Start([this](EncounterLoadJob::Result& result) { FinishLoad(result); });
}

void EncounterSimulator::PrepareMission(const EncounterDefinition& encounter)
{
    QuestState& quests = m_world.GetSession().GetPersistent().Quests;
    m_world.MissionObjectives.clear();
    m_world.MissionObjectives.reserve(encounter.missionObjectives.size());
    m_requests = MissionSpawnRequests();
    for (const EncounterObjective& entry : encounter.missionObjectives) {
        const ObjectiveState* state =
            quests.CreateObjectiveState(m_world.MissionObjectives, entry.name, entry.group);
        if (!state)
            continue;
        const std::shared_ptr<MissionObjectiveDefinition> objective =
            MissionObjectiveDefinition::GetTable().Find(entry.name);
        // Only kill and collect objectives with a target need something aboard. A count of 3 with
        // state id 7 becomes a request for the target with a = 7, count = 3 and b = -1; two
        // objectives with the same target stay separate requests.
        if ((objective->type == kObjectiveKill || objective->type == kObjectiveCollect) &&
            !objective->target.empty())
            m_requests.requests.push_back(
                {objective->target.str(), int32_t(state->Id), objective->count, -1});
    }
}

// Reached from Update once the ship has docked, or straight from FinishLoad when it docks at once.
// Only a Zarpo encounter changes the game state here.
void EncounterSimulator::GoUnderWay()
{
    m_world.EncounterState = kStateUnderWay;
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    if (!encounter || encounter->missionType != EncounterKind::Zarpo)
        return;
    // The battle's turns start with the crew placed aboard the boarded ship.
    m_world.BoardingPending = true;
    m_world.GetSession().SetGameState(GameState::Combat);
}

void EncounterSimulator::FinishLoad(EncounterLoadJob::Result& result)
{
    // A missing map is the sign of failure; an empty error text then stands for a cancelled load.
    if (!result.map) {
        FailLoad(result.error.empty() ? "the load was cancelled" : result.error);
        return;
    }
    const EncounterDefinition& encounter = *m_world.CurrentEncounter;
    const float docking = encounter.dockedFromStart ? 0.0f : kDockingSeconds;
    TileMap* ship = nullptr;
    try {
        ship = m_owner.GetEntitySimulator().SpawnShip(std::move(result.map), std::move(result.spawns),
                                                      encounter.generator, m_requests, false, docking);
    } catch (const std::exception& error) {
        FailLoad(error.what());
        return;
    }
    m_shipId = ship ? ship->Id : 0;
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        // Actors already aboard are listed with the encounter's spawns. The test against 0 keeps
        // actors without a map from matching when there is no ship.
        if (m_world.GetTileMapIdAtEntity(actor) == m_shipId && m_shipId != 0)
            m_world.Spawns.AddActor(actor, 0);
    });
    m_world.EncounterState = kStateDocking;
    m_world.GetSession().SetGameState(GameState::Roaming);
    // A ship docked from the start passes through the docking state within this call. This must
    // follow the switch to roaming, which would otherwise overwrite the combat state GoUnderWay
    // may set.
    if (docking == 0.0f)
        GoUnderWay();
    m_owner.GetQuestSimulator().StartMission();
    m_world.EncounterStarted.Emit();
    SaveRequestedEvent.Emit(kSaveNow);
    // Cleared last, so the mission start and the listeners of both events still see a load in
    // progress.
    loading = false;
    loadingBar = false;
}

void EncounterSimulator::FailLoad(const std::string& error)
{
    Log(LogHandler::kError, "the encounter could not be loaded: " + error);
    // StartLoad has already set the encounter, its location and its objectives; all of that is
    // undone before the save is requested, so the failed encounter is no longer current then.
    LeaveCurrentEncounter();
    GameSession& session = m_world.GetSession();
    session.EnterSpaceMap();
    ShowPopupOk(LocalizationHandler::LineOrKey("popup_encounter_failed_title"),
                LocalizationHandler::LineOrKey("popup_encounter_failed_text"), kNoTimeLimit);
    SaveRequestedEvent.Emit(kSaveNow);
    loading = false;
    loadingBar = false;
}

} // namespace vek
