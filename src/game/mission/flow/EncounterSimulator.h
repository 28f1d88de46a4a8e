#pragma once

#include "engine/foundation/containers/Event.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/mission/flow/EncounterLoadJob.h"

#include <cstdint>
#include <memory>

namespace vek {

class EncounterDefinition;
class Simulator;
class TileMap;
class World;
struct EncounterTrigger;
struct UpdateInfo;
struct UserInput;

// Starts, loads and ends the encounters of the campaign. A pending trigger first leaves the current
// encounter and asks for a save, so that a quit mid-load reloads into the same request; the next frame the
// encounter's ship is generated on the worker thread while the game waits, and its result joins the world
// on the main thread. It also answers a confirmed exit from the mission. Main thread only.
class EncounterSimulator
{
public:
    enum StateValue : int32_t
    {
        kStateNone = 0,
        kStateLoading = 1,
        kStateDocking = 2,
        kStateUnderWay = 3,
    };
    static constexpr float kExitFadeSeconds = 2.0f;
    // How long an encounter's ship takes to dock, unless it is docked from the start.
    static constexpr float kDockingSeconds = 3.0f;

    EncounterSimulator(Simulator& owner, World& world);
    EncounterSimulator(const EncounterSimulator&) = delete;
    EncounterSimulator& operator=(const EncounterSimulator&) = delete;
    // Drops a load under way; its result never joins a world.
    ~EncounterSimulator();

    void Update(const UpdateInfo&);
    bool HandleInput(UserInput&) { return false; }
    // While a new encounter is prepared on the worker thread.
    bool IsLoading() const { return loading; }
    // The encounter being prepared is a bar visit.
    bool IsLoadingBar() const { return loadingBar; }
    // Keeps the lowest difficulty the campaign was played at, before a restart.
    void RecordLowestDifficulty();
    // The encounter's ship has left; counted.
    void EndEncounter() { ++endedEncounters; }
    // The encounter's ship: the one it set up, or after a load the one beside the player's; null for none.
    const TileMap* FindShip() const;

    // Set while a load runs; tests may set them to stand for one.
    bool loading = false;
    bool loadingBar = false;
    int endedEncounters = 0;

private:
    // With an encounter under way and no colour fade running, starts the 2 s leave fade that ends it.
    void OnExitConfirmed();
    // The trigger's rules; true when it is to be kept for the next frame.
    bool HandleTrigger(EncounterTrigger& trigger);
    // Leaves the current encounter: its ships go silently, the crew comes home, the spawn counts clear.
    void LeaveCurrentEncounter();
    void StartLoad(std::shared_ptr<const EncounterDefinition> encounter, const EncounterTrigger& trigger);
    // The main thread's half of a load: the mission's objectives and spawn requests.
    void PrepareMission(const EncounterDefinition& encounter);
    void FinishLoad(EncounterLoadJob::Result& result);
    // Back to the map after a generation that threw.
    void FailLoad(const std::string& error);
    // The ship is docked and the mission begins; a boarding mission is fought from here on.
    void GoUnderWay();

    Simulator& m_owner;
    World& m_world;
    ConnectionHandle m_exitConnection;
    std::unique_ptr<EncounterLoadJob> m_job;
    MissionSpawnRequests m_requests;
    uint32_t m_shipId = 0;
};

} // namespace vek
