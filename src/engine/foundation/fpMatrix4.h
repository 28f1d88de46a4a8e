#pragma once

#include "engine/foundation/fpVector3.h"

#include <array>

namespace vek {

// Column-major: element (row r, column c) is m[c * 4 + r].
struct fpMatrix4
{
    std::array<float, 16> m{};

    static const fpMatrix4& Identity();

    friend bool operator==(const fpMatrix4&, const fpMatrix4&) = default;
};

// The rotation of a unit quaternion, with zero translation.
fpMatrix4 QuaternionToMatrix(float x, float y, float z, float w);
// The identity moved by the offset.
fpMatrix4 TranslationMatrix(const fpVector3& offset);
// a · b: applying the product applies b first, then a.
fpMatrix4 MultiplyMatrix4(const fpMatrix4& a, const fpMatrix4& b);
// The point (w = 1) through the matrix.
fpVector3 TransformPoint(const fpMatrix4& matrix, const fpVector3& point);

} // namespace vek
