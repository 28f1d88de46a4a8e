#pragma once

#include "engine/foundation/math/iVector2.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/textures/TextureDescription.h"

#include <cstdint>

namespace vek {

// Textures made at run time from pixels in memory. Main thread only.
class DynamicTexture
{
public:
    // pixels: size.x * size.y RGBA8 texels, top row first (null: undefined contents). flags: reserved, 0.
    // An empty Texture for a size outside 1..4096.
    static Texture Create(TextureFormatType format, const iVector2& size, bool linear, int32_t flags,
                          const void* pixels);
    // The same with wrapping chosen.
    static Texture Create(const TextureDescription& description, const void* pixels);
};

} // namespace vek
