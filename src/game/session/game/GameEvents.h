#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>

namespace vek {

// How soon a requested autosave is written: within 5 s, 1 s or 0 s of the last one. Any other level
// never saves.
enum SaveGameFrequency : int32_t
{
    kSaveNone = 0,
    kSaveAfter5s = 1,
    kSaveAfter1s = 2,
    kSaveNow = 3,
};

// The game object's process-wide events; any thread may connect or raise them.
extern Event<> LoadFailedEvent;
extern Event<> RestartGameEvent;
extern Event<> QuitGameEvent;
extern Event<> FinaleEvent;
extern Event<SaveGameFrequency> SaveRequestedEvent;
extern Event<> FlushAssetsEvent;

// The loading overlay's texts while an encounter builds its ship, or loads a fixed one.
extern const const_string_ref kLoadingGenerationText;
extern const const_string_ref kLoadingStaticText;

} // namespace vek
