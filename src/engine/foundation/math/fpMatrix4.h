#pragma once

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

} // namespace vek
