/*
 * Lets the device fill an image's pixel vector from the framebuffer's origin and returns it by
 * value.
 */
#include "engine/graphics/textures/RgbaImage.h"

#include "engine/graphics/device/IGraphicsDevice.h"

namespace vek {

RgbaImage CaptureFrame(const iVector2& size)
{
    RgbaImage image;
    image.size = size;
    GetGraphicsDevice().ReadPixels(iRect(0, 0, size.x, size.y), image.pixels);
    return image;
}

} // namespace vek
