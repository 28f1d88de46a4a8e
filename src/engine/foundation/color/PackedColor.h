#pragma once

#include <cstdint>

// Packed colours are 32-bit words: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
namespace vek {

constexpr uint32_t ColorWhite()
{
    return 0xFFFFFFFFu;
}

constexpr uint32_t ColorBlack()
{
    return 0xFF000000u;
}

constexpr uint32_t ColorClear()
{
    return 0x00000000u;
}

constexpr uint32_t ColorRed()
{
    return 0xFF0000FFu;
}

constexpr uint32_t PackedColorRed()
{
    return 0xFF0000FFu;
}

constexpr uint32_t PackedColorGreen()
{
    return 0xFF00FF00u;
}

constexpr uint32_t PackedColorBlue()
{
    return 0xFFFF0000u;
}

constexpr uint32_t PackedColorYellow()
{
    return 0xFF00FFFFu;
}

// Each of the four bytes moves from a towards b by t (clamped to 0..1, in 255ths, truncated).
uint32_t LerpColorRgb(uint32_t a, uint32_t b, float t);

} // namespace vek
