/*
 * Maps an axis magnitude through a dead zone, then an optional power curve.
 */
#include "engine/runtime/input/AxisSensitivity.h"

#include <algorithm>
#include <cmath>

namespace vek {

float ApplyAxisResponse(const AxisSensitivity& sensitivity, float magnitude)
{
    const float deadZone = sensitivity.deadZone;
    // Also keeps the division below from dividing by zero.
    if (deadZone >= 1.0f)
        return 0.0f;
    magnitude = std::min(magnitude, 1.0f);
    if (magnitude < deadZone)
        return 0.0f;
    // With dead zone 0.2 and exponent 1, 0.6 stretches to 0.5 and returns 0.25.
    const float stretched = (magnitude - deadZone) / (1.0f - deadZone);
    return sensitivity.exponent > 0.0f ? std::pow(stretched, sensitivity.exponent + 1.0f) : stretched;
}

} // namespace vek
