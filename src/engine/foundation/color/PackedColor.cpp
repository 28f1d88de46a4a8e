#include "engine/foundation/color/PackedColor.h"

#include <algorithm>

namespace vek {

uint32_t LerpColorRgb(uint32_t a, uint32_t b, float t)
{
    const float scaled = t * 255.0f;
    const uint32_t w = scaled > 0.0f ? static_cast<uint32_t>(std::min(scaled, 255.0f)) : 0u;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t from = (a >> shift) & 0xFFu;
        const uint32_t to = (b >> shift) & 0xFFu;
        result |= ((w * to + (255u - w) * from) / 255u) << shift;
    }
    return result;
}

} // namespace vek
