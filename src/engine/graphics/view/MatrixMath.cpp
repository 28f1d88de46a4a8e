/*
 * Multiplies and builds row-major 4x4 matrices for row vectors, so the left factor of a product
 * applies first and a translation sits in elements 12 to 14. ComposeTransform keeps the same order
 * for a 3x3 part with a separate translation.
 */
#include "engine/graphics/view/MatrixMath.h"

#include <cmath>

namespace vek {

const fpMatrix4& Matrix4Zero()
{
    static const fpMatrix4 zero{};
    return zero;
}

void MultiplyMatrix4(const fpMatrix4& a, const fpMatrix4& b, fpMatrix4& out)
{
    // Summed into a local so that out may be the same matrix as a or b.
    fpMatrix4 product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            product.m[row * 4 + column] = sum;
        }
    }
    out = product;
}

fpMatrix4 MultiplyMatrix4(const fpMatrix4& a, const fpMatrix4& b)
{
    fpMatrix4 out;
    MultiplyMatrix4(a, b, out);
    return out;
}

fpMatrix4 MakeTranslation(float x, float y, float z)
{
    fpMatrix4 m = fpMatrix4::Identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

fpMatrix4 MakeScale(float x, float y, float z)
{
    fpMatrix4 m = fpMatrix4::Identity();
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

fpMatrix4 MakeRotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    fpMatrix4 m = fpMatrix4::Identity();
    // Turns from the x axis towards the y axis: a quarter turn takes (1, 0) to (0, 1).
    m.m[0] = c;
    m.m[1] = s;
    m.m[4] = -s;
    m.m[5] = c;
    return m;
}

fpVector3 TransformPoint(const fpMatrix4& m, const fpVector3& p)
{
    // w is neither computed nor divided by, so the result is right only for matrices without a
    // perspective part.
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
            p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

fpVector2 TransformPoint(const fpMatrix4& m, const fpVector2& p)
{
    const fpVector3 q = TransformPoint(m, fpVector3(p.x, p.y, 0.0f));
    return {q.x, q.y};
}

AffineTransform ComposeTransform(const AffineTransform& a, const AffineTransform& b)
{
    AffineTransform out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += a.linear[row * 3 + k] * b.linear[k * 3 + column];
            out.linear[row * 3 + column] = sum;
        }
    }
    // The offset of a passes through b's linear part before b's own is added: a shift of 1 in x,
    // followed by a scale of 2 and a shift of 5, gives 7.
    const fpVector3& t = a.translation;
    out.translation = {t.x * b.linear[0] + t.y * b.linear[3] + t.z * b.linear[6] + b.translation.x,
                       t.x * b.linear[1] + t.y * b.linear[4] + t.z * b.linear[7] + b.translation.y,
                       t.x * b.linear[2] + t.y * b.linear[5] + t.z * b.linear[8] + b.translation.z};
    return out;
}

} // namespace vek
