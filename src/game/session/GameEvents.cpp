/*
 * Defines the program-wide event objects for loading, saving, restarting, quitting and the finale.
 */
#include "game/session/GameEvents.h"

namespace vek {

Event<> LoadFailedEvent;
Event<> RestartGameEvent;
Event<> QuitGameEvent;
Event<> FinaleEvent;
Event<SaveGameFrequency> SaveRequestedEvent;
Event<> FlushAssetsEvent;

} // namespace vek
