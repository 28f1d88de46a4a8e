#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

namespace vek {

class InputArchive;
class OutputArchive;

// An eased move of a camera centre. Its user takes the start position on the first update (setting
// started), derives the duration from the speed and advances the elapsed time.
struct CameraTween
{
    bool active = false;
    bool started = false;
    fpVector2 startPosition;
    fpVector2 targetPosition;
    float elapsed = 0.0f;
    float duration = 0.0f;
    // World units per second.
    float speed = 0.0f;
    float timeSinceArrival = 0.0f;
    // An EasingType code; the record keeps its low byte only.
    int32_t easing = 0;

    void Clear() { *this = CameraTween(); }
    // Keeps the start position.
    void Start(const fpVector2& target, int32_t easingType, float unitsPerSecond);
    // The start position while the duration is 0 or less; t = elapsed / duration is not clamped.
    fpVector2 Evaluate() const;

    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);
};

} // namespace vek
