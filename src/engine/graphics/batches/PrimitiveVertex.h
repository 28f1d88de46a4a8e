#pragma once

#include <cstdint>

namespace vek {

// The 16-byte vertex of the primitive batch and the "primitive" program.
struct PrimitiveVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Packed, premultiplied: red in the low byte.
    uint32_t color = 0;
};
static_assert(sizeof(PrimitiveVertex) == 16);

} // namespace vek
