/*
 * Ties a device texture's lifetime to its C++ owner and keeps the reciprocal sizes in step with
 * the size.
 */
#include "engine/graphics/textures/PhysicalTexture.h"

#include "engine/graphics/device/IGraphicsDevice.h"

#include <utility>

namespace vek {

PhysicalTexture::PhysicalTexture(std::string imagePath, int32_t texelWidth, int32_t texelHeight)
    : path(std::move(imagePath))
{
    SetSize(texelWidth, texelHeight);
}

PhysicalTexture::~PhysicalTexture()
{
    // An image that was never uploaded has no name, so it can go without a device call.
    if (glName != 0)
        GetGraphicsDevice().DeleteTexture(glName);
}

void PhysicalTexture::SetSize(int32_t texelWidth, int32_t texelHeight)
{
    width = texelWidth;
    height = texelHeight;
    inverseWidth = width > 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    inverseHeight = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
}

} // namespace vek
