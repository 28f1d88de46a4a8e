/*
 * Maps an easing name to its code and evaluates the chosen curve with plain polynomials in t,
 * holding no state.
 */
#include "engine/foundation/math/Easing.h"

#include <array>

namespace vek {

namespace {

// The position in this table is the code ParseEasingType returns, so the order must match
// EasingType.
constexpr std::array<std::string_view, 12> kEasingNames = {
    "Linear",       "Quadratic",          "SmoothQuadratic", "Cubic",         "SmoothStep", "InvLinear",
    "InvQuadratic", "InvSmoothQuadratic", "InvCubic",        "InvSmoothStep", "One",        "Zero"};

} // namespace

int ParseEasingType(std::string_view name)
{
    for (size_t i = 0; i < kEasingNames.size(); ++i) {
        if (kEasingNames[i] == name)
            return static_cast<int>(i);
    }
    return kEasingZero;
}

float EvaluateEasing(int easing, float t)
{
    // u runs from -1 to 0 as t goes from 0 to 1, so powers of u flatten towards t = 1. At t =
    // 0.25, u = -0.75 and SmoothQuadratic gives 1 - 0.5625 = 0.4375.
    const float u = t - 1.0f;
    switch (easing) {
    case kEasingLinear:
        return t;
    case kEasingQuadratic:
        return t * t;
    case kEasingSmoothQuadratic:
        return 1.0f - u * u;
    case kEasingCubic:
        return u * u * u + 1.0f;
    case kEasingSmoothStep:
        return 3.0f * t * t - 2.0f * t * t * t;
    case kEasingInvLinear:
        return 1.0f - t;
    case kEasingInvQuadratic:
        return 1.0f - t * t;
    case kEasingInvSmoothQuadratic:
        return u * u;
    case kEasingInvCubic:
        return 1.0f - t * t * t;
    case kEasingInvSmoothStep:
        return 1.0f - 3.0f * t * t + 2.0f * t * t * t;
    case kEasingOne:
        return 1.0f;
    default:
        return 0.0f;
    }
}

} // namespace vek
