#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The image memory behind one or more textures (one image or one atlas page). Until the renderer exists
// it holds no pixels: only what it was loaded from.
struct PhysicalTexture
{
    // The bundle path of the image file.
    std::string path;
    // Texels; 0 until images are decoded.
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace vek
