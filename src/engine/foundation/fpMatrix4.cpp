/*
 * Builds and combines 4x4 transforms for column vectors. Storage runs column by column, so the
 * translation sits at indices 12 to 14, and every function here relies on that layout.
 */
#include "engine/foundation/fpMatrix4.h"

namespace vek {

const fpMatrix4& fpMatrix4::Identity()
{
    static const fpMatrix4 value{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    return value;
}

// The input is not normalised, so it must have length one. For z = w = 0.7071 column 0 becomes
// about (0, 1, 0): a quarter turn taking x to y.
fpMatrix4 QuaternionToMatrix(float x, float y, float z, float w)
{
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

fpMatrix4 TranslationMatrix(const fpVector3& offset)
{
    fpMatrix4 result = fpMatrix4::Identity();
    result.m[12] = offset.x;
    result.m[13] = offset.y;
    result.m[14] = offset.z;
    return result;
}

fpMatrix4 MultiplyMatrix4(const fpMatrix4& a, const fpMatrix4& b)
{
    fpMatrix4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b. For two translations by 5 and 2 along x, m[12] is 1 * 2
            // + 5 * 1 = 7.
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            result.m[column * 4 + row] = sum;
        }
    }
    return result;
}

fpVector3 TransformPoint(const fpMatrix4& matrix, const fpVector3& point)
{
    const auto& m = matrix.m;
    return {m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
            m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
            m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]};
}

} // namespace vek
