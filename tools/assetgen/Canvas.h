/*
 * Holds an image in memory that painters fill pixel by pixel. The constructor sizes and clears the
 * buffer, and Fill goes through Set, which ignores pixels outside, so shapes may overhang the
 * edges.
 */
#pragma once

#include "engine/graphics/textures/RgbaImage.h"

#include <array>
#include <cstdint>

namespace assetgen {

using Rgba = std::array<uint8_t, 4>;

// An RGBA image being drawn, straight (not premultiplied) alpha.
struct Canvas
{
    Canvas(int32_t width, int32_t height) : image{vek::iVector2(width, height), {}}
    {
        image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    }

    int32_t Width() const { return image.size.x; }
    int32_t Height() const { return image.size.y; }
    void Set(int32_t x, int32_t y, const Rgba& c)
    {
        if (x < 0 || y < 0 || x >= Width() || y >= Height())
            return;
        // Rows follow each other without padding, 4 bytes a pixel: in a 10-wide image (3, 2)
        // starts at byte 92.
        uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(Width()) + x) * 4;
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
        p[3] = c[3];
    }
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgba& c)
    {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                Set(x, y, c);
    }

    vek::RgbaImage image;
};

} // namespace assetgen
