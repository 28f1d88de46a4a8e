#pragma once

#include "engine/foundation/math/fpVector2.h"

namespace vek {

// Radians, as single-precision floats.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

fpVector2 AngleToVector(float angle);

// The signed shortest turn from a to b, in [-pi, pi].
float AngleDifference(float a, float b);

// The angle of a measured from b, in (-pi, pi].
float SignedAngleBetween(const fpVector2& a, const fpVector2& b);

// a when it lies within halfWidth of centre (or halfWidth covers the whole circle), else the nearer arc
// end, not wrapped into [0, 2 pi).
float ClampAngleToArc(float angle, float centre, float halfWidth);

} // namespace vek
