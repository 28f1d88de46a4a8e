#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The image memory behind one or more textures (one image, one atlas page or a render target's colour
// buffer). It owns its GL name and gives it back to the device when the last holder lets go, so the
// last holder must be on the main thread once a name exists.
struct PhysicalTexture
{
    // The bundle path of the image file; empty for made textures.
    std::string path;
    // Texels; 0 until images are decoded.
    int32_t width = 0;
    int32_t height = 0;
    // 1 / width and 1 / height; 0 while the size is 0.
    float inverseWidth = 0.0f;
    float inverseHeight = 0.0f;
    // 0 until uploaded; quads of a texture without a name draw nothing.
    uint32_t glName = 0;

    PhysicalTexture() = default;
    PhysicalTexture(std::string imagePath, int32_t texelWidth, int32_t texelHeight);
    PhysicalTexture(const PhysicalTexture&) = delete;
    PhysicalTexture& operator=(const PhysicalTexture&) = delete;
    ~PhysicalTexture();

    void SetSize(int32_t texelWidth, int32_t texelHeight);
};

} // namespace vek
