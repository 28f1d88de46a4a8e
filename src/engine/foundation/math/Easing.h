#pragma once

#include <string_view>

namespace vek {

// Easing curves by code; t is the eased input in [0, 1].
enum EasingType : int
{
    kEasingLinear = 0,
    kEasingQuadratic = 1,
    kEasingSmoothQuadratic = 2,
    kEasingCubic = 3,
    kEasingSmoothStep = 4,
    kEasingInvLinear = 5,
    kEasingInvQuadratic = 6,
    kEasingInvSmoothQuadratic = 7,
    kEasingInvCubic = 8,
    kEasingInvSmoothStep = 9,
    kEasingOne = 10,
    kEasingZero = 11,
};

// Exact, case-sensitive names ("Linear" ... "Zero"); an unknown name is kEasingZero.
int ParseEasingType(std::string_view name);
// 0 for a code outside the table.
float EvaluateEasing(int easing, float t);

} // namespace vek
