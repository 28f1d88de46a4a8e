/*
 * Provides float vector arithmetic that is mostly inline and usable in constant expressions. The
 * compound operators do the component work, and the binary forms for sums, differences and scaling
 * apply them to a copied operand. Rotation, angle and normalization live in the source file
 * because they need run-time maths functions.
 */
#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cmath>

namespace vek {

// Positions and sizes in pixels; angles in radians.
struct fpVector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr fpVector2() = default;
    constexpr fpVector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit because the conversion can lose precision: a float holds whole numbers exactly only
    // up to 2^24.
    constexpr explicit fpVector2(const iVector2& v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y))
    {
    }

    float Length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when only comparing: (3, 4) gives 25, to be set against a squared
    // limit.
    constexpr float LengthSquared() const { return x * x + y * y; }
    // In [0, 2 pi).
    float Angle() const;
    // Changes this vector, whereas Rotated leaves it alone. A positive angle turns +x towards +y,
    // which looks clockwise where y grows downwards.
    void Rotate(float angle);
    fpVector2 Rotated(float angle) const;
    // Strict on both components.
    bool EqualsWithin(const fpVector2& other, float epsilon) const
    {
        // An epsilon of 0 matches nothing, not even equal vectors.
        return std::fabs(x - other.x) < epsilon && std::fabs(y - other.y) < epsilon;
    }

    constexpr fpVector2& operator+=(const fpVector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr fpVector2& operator-=(const fpVector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr fpVector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    friend constexpr fpVector2 operator+(fpVector2 a, const fpVector2& b) { return a += b; }
    friend constexpr fpVector2 operator-(fpVector2 a, const fpVector2& b) { return a -= b; }
    friend constexpr fpVector2 operator-(const fpVector2& a) { return {-a.x, -a.y}; }
    friend constexpr fpVector2 operator*(fpVector2 a, float s) { return a *= s; }
    friend constexpr fpVector2 operator*(float s, fpVector2 a) { return a *= s; }
    // There is no zero check here; Normalized tests the length before dividing.
    friend constexpr fpVector2 operator/(const fpVector2& a, float s) { return {a.x / s, a.y / s}; }
    // Component by component, as a scale is applied.
    friend constexpr fpVector2 operator*(const fpVector2& a, const fpVector2& b)
    {
        // Not the dot product: (2, 3) * (4, 5) is (8, 15), while Dot gives 23.
        return {a.x * b.x, a.y * b.y};
    }
    // Exact comparison; EqualsWithin suits computed values.
    friend constexpr bool operator==(const fpVector2&, const fpVector2&) = default;
};

constexpr float Dot(const fpVector2& a, const fpVector2& b)
{
    return a.x * b.x + a.y * b.y;
}

// The z of the 3D cross product; positive when b lies counter-clockwise of a (y up).
constexpr float Cross(const fpVector2& a, const fpVector2& b)
{
    // Order matters: (1, 0) with (0, 1) gives 1, swapped it gives -1.
    return a.x * b.y - a.y * b.x;
}

// (0, 0) for a zero-length vector.
fpVector2 Normalized(const fpVector2& v);

inline const fpVector2& fpVector2Zero()
{
    static constexpr fpVector2 value(0.0f, 0.0f);
    return value;
}

inline const fpVector2& fpVector2One()
{
    static constexpr fpVector2 value(1.0f, 1.0f);
    return value;
}

} // namespace vek
