#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/fpVector3.h"

#include <array>

namespace vek {

// The graphics engine reads fpMatrix4 as row-major for row vectors (p' = p * M, translation in
// m[12..14]); that is the same array as the foundation's column-major form for column vectors, so
// matrices go to GL unchanged.

// A function-local constant.
const fpMatrix4& Matrix4Zero();
// out = a * b: a is applied first. out may alias a or b.
void MultiplyMatrix4(const fpMatrix4& a, const fpMatrix4& b, fpMatrix4& out);
fpMatrix4 MultiplyMatrix4(const fpMatrix4& a, const fpMatrix4& b);
fpMatrix4 MakeTranslation(float x, float y, float z);
fpMatrix4 MakeScale(float x, float y, float z);
// A turn in the xy plane; radians, positive is clockwise on a y-down screen.
fpMatrix4 MakeRotationZ(float angle);
fpVector3 TransformPoint(const fpMatrix4& m, const fpVector3& p);
fpVector2 TransformPoint(const fpMatrix4& m, const fpVector2& p);

// A 2D affine transform kept as a row-major 3 x 3 linear part plus a translation row (row vectors).
struct AffineTransform
{
    std::array<float, 9> linear{1, 0, 0, 0, 1, 0, 0, 0, 1};
    fpVector3 translation;

    fpVector2 Apply(const fpVector2& p) const
    {
        return {p.x * linear[0] + p.y * linear[3] + translation.x,
                p.x * linear[1] + p.y * linear[4] + translation.y};
    }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// a applied first, then b.
AffineTransform ComposeTransform(const AffineTransform& a, const AffineTransform& b);

} // namespace vek
