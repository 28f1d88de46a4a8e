/*
 * Collects a game's start values in one call, so that the code building the game can work from the
 * returned copy without touching the shared settings or generator.
 */
#include "game/session/game/GameStart.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"

namespace vek {

GameStart GameStart::Take()
{
    GameStart start;
    if (SettingsHandler* settings = SettingsHandler::Instance()) {
        // Taking an undeclared key would declare it.
        if (settings->Has("Game.LoadSaveGame"))
            start.loadSaveGame = settings->TakeBool("Game.LoadSaveGame");
        if (settings->Has("Debug.SetEncounter"))
            start.debugEncounter = settings->TakeString("Debug.SetEncounter");
    }
    // Drawn even when there is no settings store.
    start.seed = Random::GetGlobal().NextUInt32();
    return start;
}

} // namespace vek
