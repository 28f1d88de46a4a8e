#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

// 8-bit RGBA pixels, top row first.
struct RgbaImage
{
    iVector2 size;
    std::vector<uint8_t> pixels;

    // The pixel at (x, y) as bytes r, g, b, a; x and y must lie inside.
    const uint8_t* At(int32_t x, int32_t y) const
    {
        return pixels.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
    }
};

// The pixels (0, 0, size) of the bound framebuffer, top row first.
RgbaImage CaptureFrame(const iVector2& size);

} // namespace vek
