#include "game/definitions/actors/AimCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

// The wrapping runs in double, so a float angle on a boundary (-pi/2 turned into 3pi/2 and back) stays on
// its side of it.
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr float kEpsilon = 0.00001f;

// Into [0, 2pi).
double WrapTurn(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// Into [-pi, pi): a whole turn less for pi and above.
double WrapHalfTurn(double angle)
{
    angle = WrapTurn(angle);
    return angle >= kPi ? angle - kTwoPi : angle;
}

// The front half from straight up (0) to straight down (1).
float FrontParameter(double angle)
{
    return static_cast<float>(std::clamp(1.0 - (angle + kPi / 2.0) / kPi, 0.0, 1.0));
}

} // namespace

AimPose AimCurve::Evaluate(float angle) const
{
    const double turn = WrapTurn(angle);
    if (wholeTurn)
        return Sample(static_cast<float>(std::clamp(turn / kTwoPi, 0.0, 1.0)));
    const double half = WrapHalfTurn(turn);
    // The float quarter turn, so a caller's +-pi/2 in float is still the front half.
    if (std::fabs(half) <= static_cast<double>(std::numbers::pi_v<float>) / 2.0)
        return Sample(FrontParameter(half));
    AimPose pose = Sample(FrontParameter(WrapHalfTurn(-kPi - half)));
    pose.offset.x = -pose.offset.x;
    pose.angle = static_cast<float>(WrapHalfTurn(-kPi - WrapHalfTurn(pose.angle)));
    return pose;
}

AimPose AimCurve::Sample(float t) const
{
    const int i = std::clamp(static_cast<int>(t * 8.0f), 0, 8);
    const int j = i < 8 ? i + 1 : 8;
    const float u = (t - static_cast<float>(i) / 8.0f) * 8.0f;
    const AimPose& from = poses[i];
    const AimPose& to = poses[j];
    return {SlerpVector2(from.offset, to.offset, u), from.angle + u * (to.angle - from.angle)};
}

fpVector2 SlerpVector2(const fpVector2& p, const fpVector2& q, float u)
{
    const float lengths = p.Length() * q.Length();
    if (lengths < kEpsilon)
        return p + (q - p) * u;
    const float c = std::clamp(Dot(p, q) / lengths, -1.0f, 1.0f);
    const float theta = std::acos(c);
    const float s = std::sqrt(1.0f - c * c);
    if (std::fabs(s) < kEpsilon)
        return p + (q - p) * u;
    return p * (std::sin((1.0f - u) * theta) / s) + q * (std::sin(u * theta) / s);
}

} // namespace vek

namespace vek {

float AimCurve::AngleTowards(fpVector2 position, fpVector2 target) const
{
    constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
    constexpr float kThreeQuarters = 3.0f * std::numbers::pi_v<float> / 2.0f;
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    const fpVector2 pivot = GetPivot(position);
    const fpVector2 v = target - pivot;
    const float d = v.Length();
    const fpVector2 u = d > 0.0f ? v / d : fpVector2();
    float h = std::fmod(std::atan2(v.y, v.x), kTurn);
    if (h < 0.0f)
        h += kTurn;
    const fpVector2 muzzle = pivot + Evaluate(h).offset;
    const float correction =
        d == 0.0f ? 0.0f : std::atan((u.x * (target.y - muzzle.y) - u.y * (target.x - muzzle.x)) / d);
    float a = h + correction;
    // The muzzle sits off the line, so the correction may carry the aim over the vertical; it stays a hair
    // on the side it started.
    if (a > kQuarter && h < kQuarter)
        a = 1.5707864f;
    else if (a < kQuarter && h > kQuarter)
        a = 1.5708064f;
    if (a > kThreeQuarters && h < kThreeQuarters)
        a = 4.712379f;
    else if (a < kThreeQuarters && h > kThreeQuarters)
        a = 4.712399f;
    return a;
}

} // namespace vek
