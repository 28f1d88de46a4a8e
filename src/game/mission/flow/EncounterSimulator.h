#pragma once

#include "engine/foundation/containers/Event.h"

namespace vek {

class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Starts, loads and ends the encounters of the campaign. A stand-in until the encounter flow exists: it
// loads none; tests say when one is loading. It already answers a confirmed exit from the mission.
class EncounterSimulator
{
public:
    static constexpr float kExitFadeSeconds = 2.0f;

    EncounterSimulator(Simulator&, World& world);

    void Update(const UpdateInfo&) {}
    bool HandleInput(UserInput&) { return false; }
    // While a new encounter is prepared on the worker thread.
    bool IsLoading() const { return loading; }
    // The encounter being prepared is a bar visit.
    bool IsLoadingBar() const { return loadingBar; }
    // Keeps the lowest difficulty the campaign was played at, before a restart.
    void RecordLowestDifficulty() {}
    // The encounter is over once its ship leaves; counted until the encounter flow exists.
    void EndEncounter() { ++endedEncounters; }

    bool loading = false;
    bool loadingBar = false;
    int endedEncounters = 0;

private:
    // With an encounter under way and no colour fade running, starts the 2 s leave fade that ends it.
    void OnExitConfirmed();

    World& m_world;
    ConnectionHandle m_exitConnection;
};

} // namespace vek
