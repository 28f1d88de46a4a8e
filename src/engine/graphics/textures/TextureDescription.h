#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cstdint>

namespace vek {

// Texture formats by number: 0 is 8-bit RGBA, 1 is RGB 5-6-5 (opaque art), 2 is 4-bit RGBA. Pixels
// always arrive as RGBA8.
enum TextureFormatType : int32_t
{
    kTextureFormatRgba8 = 0,
    kTextureFormatRgb565 = 1,
    kTextureFormatRgba4 = 2,
};

struct TextureDescription
{
    iVector2 size;
    TextureFormatType format = kTextureFormatRgba8;
    // Linear filtering, else nearest.
    bool linear = true;
    // Repeat wrapping (power-of-two sizes only in GL ES 2.0), else clamp to edge.
    bool repeat = false;
};

} // namespace vek
