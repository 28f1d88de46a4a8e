#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpVector2.h"

namespace vek {

// The 2D transform that scales about `pivot` and then moves it to `target`.
inline fpMatrix4 ScaleAbout(const fpVector2& pivot, float scale, const fpVector2& target)
{
    fpMatrix4 matrix = fpMatrix4::Identity();
    matrix.m[0] = scale;
    matrix.m[5] = scale;
    matrix.m[12] = target.x - pivot.x * scale;
    matrix.m[13] = target.y - pivot.y * scale;
    return matrix;
}

} // namespace vek
