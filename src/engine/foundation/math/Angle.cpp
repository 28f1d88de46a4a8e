/*
 * Converts and compares angles in radians across the point where the circle closes. Differences
 * are taken between wrapped angles, and arc clamping builds on them.
 */
#include "engine/foundation/math/Angle.h"

#include <cmath>

namespace vek {

namespace {

float WrapToCircle(float angle)
{
    const float wrapped = std::fmod(angle, kTwoPi);
    return wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
}

} // namespace

fpVector2 AngleToVector(float angle)
{
    return {std::cos(angle), std::sin(angle)};
}

float AngleDifference(float a, float b)
{
    const float d = WrapToCircle(b) - WrapToCircle(a);
    const float alternative = d > 0.0f ? d - kTwoPi : d + kTwoPi;
    // From 0.1 to 6.2, d is 6.1 and the alternative about -0.18, so the short way back wins.
    return std::fabs(d) <= std::fabs(alternative) ? d : alternative;
}

float SignedAngleBetween(const fpVector2& a, const fpVector2& b)
{
    const fpVector2 turned = a.Rotated(-std::atan2(b.y, b.x));
    const float angle = std::atan2(turned.y, turned.x);
    // Folds -pi onto pi, so that opposite vectors give one value.
    return angle <= -kPi ? kPi : angle;
}

float ClampAngleToArc(float angle, float centre, float halfWidth)
{
    if (halfWidth >= kPi || std::fabs(AngleDifference(angle, centre)) <= halfWidth + 0.00001f)
        return angle;
    const float low = centre - halfWidth;
    const float high = centre + halfWidth;
    return std::fabs(AngleDifference(angle, low)) < std::fabs(AngleDifference(angle, high)) ? low : high;
}

} // namespace vek
