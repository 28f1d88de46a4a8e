#pragma once

#include "engine/graphics/textures/RgbaImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// PNG files to RGBA8 through libpng: palettes take their tRNS alpha, grey becomes RGB, 16-bit samples
// drop to 8 bits, interlaced files are accepted, gamma and colour profiles are ignored. Any thread.
class PngDecoder
{
public:
    static constexpr size_t kMaxFileSize = 64u * 1024u * 1024u;
    static constexpr int32_t kMaxSide = 4096;

    // False with error set ("Texture '<name>': not a PNG file", "...: PNG error: <libpng text>",
    // "...: 5000x200 exceeds 4096") when the bytes are not a usable image; out is then unspecified.
    static bool Decode(const uint8_t* data, size_t size, const std::string& name, RgbaImage& out,
                       std::string& error);
};

// c' = (c * a + 127) / 255 for r, g and b; alpha stays.
void PremultiplyAlpha(RgbaImage& image);

} // namespace vek
