#pragma once

#include "engine/graphics/batches/CommonBatchVertexFormat.h"

#include <cstdint>

namespace vek {

// The 28-byte vertex of the light overlay batch.
struct LightOverlayVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Packed RGBA, red in the low byte.
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
    // Bytes, low first: offset slot, 0, 1 on solid tiles, environment number.
    uint32_t color2 = 0;
};
static_assert(sizeof(LightOverlayVertex) == 28);
static_assert(sizeof(Quad<LightOverlayVertex>) == 112);

} // namespace vek
