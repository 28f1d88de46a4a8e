/*
 * Integer vector whose arithmetic stays in int32_t, so results must fit that range. The binary sum
 * and difference reuse the compound operators on a copy.
 */
#pragma once

#include <cstdint>

namespace vek {

// Declared, not included, because fpVector2.h includes this header and the two would form a cycle.
struct fpVector2;

// Tiles and grid sizes.
struct iVector2
{
    int32_t x = 0;
    int32_t y = 0;

    constexpr iVector2() = default;
    constexpr iVector2(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    // Truncates each component toward 0.
    explicit iVector2(const fpVector2& v);

    // The root is taken in single precision and truncated.
    int32_t Length() const;

    constexpr iVector2& operator+=(const iVector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr iVector2& operator-=(const iVector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    friend constexpr iVector2 operator+(iVector2 a, const iVector2& b) { return a += b; }
    friend constexpr iVector2 operator-(iVector2 a, const iVector2& b) { return a -= b; }
    friend constexpr iVector2 operator-(const iVector2& a) { return {-a.x, -a.y}; }
    friend constexpr iVector2 operator*(const iVector2& a, int32_t s) { return {a.x * s, a.y * s}; }
    // Exact equality, which the hash for tile keys relies on: equal tiles pack to equal values.
    friend constexpr bool operator==(const iVector2&, const iVector2&) = default;
};

} // namespace vek
