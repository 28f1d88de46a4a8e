#pragma once

#include "engine/graphics/textures/RgbaImage.h"

#include <optional>
#include <string>

namespace vek {

// The bundle file <path> decoded to RGBA8 and premultiplied when asked. None, with one logged line naming
// the texture, when the file is missing or damaged.
std::optional<RgbaImage> ReadTextureFile(const std::string& path, const std::string& textureName,
                                         bool premultiply);

bool IsPowerOfTwo(int32_t value);

} // namespace vek
