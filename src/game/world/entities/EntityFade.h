#pragma once

#include "engine/foundation/math/EasedCountdown.h"

#include <cstdint>

namespace vek {

class InputArchive;

// The fade-out countdown of game and physical objects: 0.8 s and stopped, or, for a definition's fade
// time above 0, that time started after the delay.
EasedCountdown MakeEntityFade(float fadeTime, float fadeDelay);

// The countdown of a record of that version: its own record, or in version 0 16 raw bytes (the running
// flag padded to 4 bytes, the remaining and total seconds, the easing code).
EasedCountdown ReadEntityFade(InputArchive& in, uint32_t recordVersion);

} // namespace vek
