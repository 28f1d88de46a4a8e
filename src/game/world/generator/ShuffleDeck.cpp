/*
 * Smoothstep over the lower half of the range, so 0.25 weighs 0.5.
 */
#include "game/world/generator/ShuffleDeck.h"

namespace vek {

float ShuffleDeckWeight(float b)
{
    if (b < 0.0f)
        return 0.0f;
    if (b >= 0.5f)
        return 1.0f;
    const float t = 2.0f * b;
    return 3.0f * t * t - 2.0f * t * t * t;
}

} // namespace vek
