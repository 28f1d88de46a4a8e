/*
 * Supplies a shared identity matrix and expands a unit quaternion into a column-major rotation.
 */
#include "engine/foundation/math/fpMatrix4.h"

namespace vek {

const fpMatrix4& fpMatrix4::Identity()
{
    static const fpMatrix4 value{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    return value;
}

fpMatrix4 QuaternionToMatrix(float x, float y, float z, float w)
{
    // Each product is used twice below. For a quarter turn about z, z = w = 0.7071, so zz = wz =
    // 0.5 and column 0 becomes (0, 1, 0).
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    return fpMatrix4{{
        1 - 2 * (yy + zz),
        2 * (xy + wz),
        2 * (xz - wy),
        0, // column 0
        2 * (xy - wz),
        1 - 2 * (xx + zz),
        2 * (yz + wx),
        0, // column 1
        2 * (xz + wy),
        2 * (yz - wx),
        1 - 2 * (xx + yy),
        0, // column 2
        0,
        0,
        0,
        1,
    }};
}

} // namespace vek
