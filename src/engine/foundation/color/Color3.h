#pragma once

namespace vek {

// Channels nominally in [0, 1].
struct Color3
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    constexpr Color3() = default;
    constexpr Color3(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

    friend constexpr bool operator==(const Color3&, const Color3&) = default;
};

} // namespace vek
