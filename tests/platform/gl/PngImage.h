#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vek::test {

// An RGBA image read from a PNG file; empty when the file is not a readable PNG.
struct PngImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;

    static PngImage Read(const std::string& path)
    {
        PngImage image;
        png_image reader{};
        reader.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&reader, path.c_str()))
            return image;
        reader.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(reader));
        if (!png_image_finish_read(&reader, nullptr, pixels.data(), 0, nullptr))
            return image;
        image.width = reader.width;
        image.height = reader.height;
        image.rgba = std::move(pixels);
        return image;
    }

    // Red, green, blue and alpha of one pixel, top row first.
    std::vector<int> At(uint32_t x, uint32_t y) const
    {
        const uint8_t* pixel = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
};

} // namespace vek::test
