#pragma once

#include "engine/foundation/text/const_string_ref.h"

namespace vek {

// A cue the ambient loop player plays on its next update; a global one has no position.
struct SoundRequest
{
    const_string_ref cue;
    float x = 0.0f;
    float y = 0.0f;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool global = false;
};

} // namespace vek
