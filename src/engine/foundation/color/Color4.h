#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vek {

// Channels nominally in [0, 1]; not premultiplied.
struct Color4
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color4() = default;
    constexpr Color4(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Strict on all four channels.
    bool EqualsWithin(const Color4& other, float epsilon) const
    {
        return std::fabs(r - other.r) < epsilon && std::fabs(g - other.g) < epsilon &&
               std::fabs(b - other.b) < epsilon && std::fabs(a - other.a) < epsilon;
    }

    // Red, green and blue multiplied by alpha, each times 255 clamped to 0..255; red in the low byte.
    static uint32_t ToPackedPremultiplied(const Color4& color);

    friend constexpr bool operator==(const Color4&, const Color4&) = default;
};

// Each channel times 255, clamped to 0..255 and truncated; red in the low byte, not premultiplied.
uint32_t PackColor(const Color4& color);

inline const Color4& Color4White()
{
    static constexpr Color4 value(1.0f, 1.0f, 1.0f, 1.0f);
    return value;
}

inline const Color4& Color4Black()
{
    static constexpr Color4 value(0.0f, 0.0f, 0.0f, 1.0f);
    return value;
}

inline const Color4& Color4Red()
{
    static constexpr Color4 value(1.0f, 0.0f, 0.0f, 1.0f);
    return value;
}

inline const Color4& Color4Clear()
{
    static constexpr Color4 value(0.0f, 0.0f, 0.0f, 0.0f);
    return value;
}

} // namespace vek
