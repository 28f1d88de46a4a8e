#pragma once

#include <cstdint>
#include <string>

namespace vek {

// What a Game takes from the process before it is built, on the main thread, since the build may run on the
// worker: the one-shot settings it starts from (the settings store has no lock) and the seed of its own
// generator (the global one is the main thread's, which draws from it for every sound).
struct GameStart
{
    // "Game.LoadSaveGame": continue the current profile's save instead of starting a campaign.
    bool loadSaveGame = false;
    // "Debug.SetEncounter": the encounter the game starts with at once; empty for none.
    std::string debugEncounter;
    uint32_t seed = 0;

    // Main thread. Reads both settings and sets them back to their defaults (one not declared stays
    // undeclared), and draws the seed from the global Random.
    static GameStart Take();
};

} // namespace vek
