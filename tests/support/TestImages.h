#pragma once

#include "engine/graphics/textures/PngWriter.h"
#include "engine/graphics/textures/RgbaImage.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace vek::test {

// Every pixel the same colour.
inline RgbaImage SolidImage(int32_t width, int32_t height, std::array<uint8_t, 4> rgba)
{
    RgbaImage image{iVector2(width, height), {}};
    for (int32_t i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
    return image;
}

// Writes the image as a PNG file, creating its folders.
inline void WriteImage(const std::filesystem::path& path, const RgbaImage& image)
{
    std::filesystem::create_directories(path.parent_path());
    if (!WritePng(path.string(), image))
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace vek::test
