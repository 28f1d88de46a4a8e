/*
 * Implements the vector operations that need trigonometry or a guarded division.
 */
#include "engine/foundation/math/fpVector2.h"

#include "engine/foundation/math/Angle.h"

#include <cmath>

namespace vek {

float fpVector2::Angle() const
{
    const float angle = std::atan2(y, x);
    // atan2 gives negative angles for negative y; (0, -1) yields -pi/2 and becomes 3 pi/2.
    return angle < 0.0f ? angle + kTwoPi : angle;
}

void fpVector2::Rotate(float angle)
{
    *this = Rotated(angle);
}

fpVector2 fpVector2::Rotated(float angle) const
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * x - s * y, s * x + c * y};
}

fpVector2 Normalized(const fpVector2& v)
{
    const float length = v.Length();
    // The test keeps a zero length from becoming a divisor.
    return length > 0.0f ? v / length : fpVector2();
}

} // namespace vek
