/*
 * Defines the process-wide events and loading text keys its header declares extern, giving the
 * whole program one shared copy.
 */
#include "game/session/game/GameEvents.h"

namespace vek {

Event<> LoadFailedEvent;
Event<> RestartGameEvent;
Event<> QuitGameEvent;
Event<> FinaleEvent;
Event<SaveGameFrequency> SaveRequestedEvent;
Event<> FlushAssetsEvent;

const const_string_ref kLoadingGenerationText("loading_generation");
const const_string_ref kLoadingStaticText("loading_static");

} // namespace vek
