/*
 * Makes a texture straight from caller-supplied pixels, outside the handler's cache and upload
 * queue: both overloads end in one that creates the device texture at once and returns a handle
 * covering the whole image.
 */
#include "engine/graphics/textures/DynamicTexture.h"

#include "engine/graphics/device/IGraphicsDevice.h"

#include <memory>

namespace vek {
namespace {

constexpr int32_t kMaxTextureSide = 4096;

} // namespace

Texture DynamicTexture::Create(TextureFormatType format, const iVector2& size, bool linear, int32_t,
                               const void* pixels)
{
    TextureDescription description;
    description.size = size;
    description.format = format;
    description.linear = linear;
    return Create(description, pixels);
}

Texture DynamicTexture::Create(const TextureDescription& description, const void* pixels)
{
    const iVector2& size = description.size;
    // Rejected before the device is touched: 4096x1 passes, while 4097x1 or 0x16 gives an empty
    // Texture.
    if (size.x < 1 || size.y < 1 || size.x > kMaxTextureSide || size.y > kMaxTextureSide)
        return {};
    auto physical = std::make_shared<PhysicalTexture>(std::string(), size.x, size.y);
    physical->glName = GetGraphicsDevice().CreateTexture(description, pixels);
    return {physical, fpRect(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)),
            const_string_ref()};
}

} // namespace vek
