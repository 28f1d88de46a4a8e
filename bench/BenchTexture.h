#pragma once

#include "engine/graphics/textures/Texture.h"

#include <memory>

namespace vek::bench {

// A 32 x 32 region of a page that counts as uploaded, so quads are built as for a real image.
inline Texture MakeUploadedTexture()
{
    auto physical = std::make_shared<PhysicalTexture>("bench", 256, 256);
    physical->glName = 1;
    return {physical, fpRect(0, 0, 32, 32), const_string_ref("bench")};
}

} // namespace vek::bench
