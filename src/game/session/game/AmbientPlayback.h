#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>

namespace vek {

class InputArchive;
class OutputArchive;

// What each mode means is the ambient track player's; the record knows only the range.
using PlaybackMode = uint8_t;
constexpr PlaybackMode kPlaybackModeCount = 2;

// What the ambient track player plays and how far its cross-fade has come.
struct AmbientPlayback
{
    const_string_ref name;
    const_string_ref track;
    // The cross-fade time, seconds.
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool done = false;
    PlaybackMode mode = 0;

    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);
};

} // namespace vek
