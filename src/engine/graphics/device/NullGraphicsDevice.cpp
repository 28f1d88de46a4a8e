/*
 * Sizes the read-back buffer from the rectangle, counting a negative side as 0, and zeroes all of
 * it.
 */
#include "engine/graphics/device/NullGraphicsDevice.h"

#include <algorithm>

namespace vek {

void NullGraphicsDevice::ReadPixels(const iRect& pixels, std::vector<uint8_t>& rgba)
{
    const size_t count =
        static_cast<size_t>(std::max(pixels.width, 0)) * static_cast<size_t>(std::max(pixels.height, 0));
    rgba.assign(count * 4, 0);
}

} // namespace vek
