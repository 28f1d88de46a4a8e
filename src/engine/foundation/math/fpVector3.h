/*
 * Plain three-float vector with component-wise sums, differences and scaling, all returning new
 * values.
 */
#pragma once

namespace vek {

struct fpVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr fpVector3() = default;
    constexpr fpVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    friend constexpr fpVector3 operator+(const fpVector3& a, const fpVector3& b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr fpVector3 operator-(const fpVector3& a, const fpVector3& b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // The scale is accepted only on the right, unlike in fpVector2.
    friend constexpr fpVector3 operator*(const fpVector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    // Compares exactly, without tolerance, so rounding differences count as unequal.
    friend constexpr bool operator==(const fpVector3&, const fpVector3&) = default;
};

} // namespace vek
