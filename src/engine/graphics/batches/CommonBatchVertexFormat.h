#pragma once

#include <array>
#include <cstdint>

namespace vek {

// The 24-byte vertex of the quad batch and the "quad" program.
struct CommonBatchVertexFormat
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Packed, premultiplied: red in the low byte.
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(CommonBatchVertexFormat) == 24);

// Four vertices in the order top-left, bottom-left, top-right, bottom-right (a triangle strip).
template <typename Vertex> struct Quad
{
    std::array<Vertex, 4> vertices;
};

using CommonQuad = Quad<CommonBatchVertexFormat>;

} // namespace vek
