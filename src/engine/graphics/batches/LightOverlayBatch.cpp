/*
 * Copies quads into the light batch while there is room and counts those that find none, so End
 * can report them. Ready-made light quads keep the colour2 they come with. The transform form
 * builds a common quad and passes it to the sink form, which adds the batch's current colour2.
 */
#include "engine/graphics/batches/LightOverlayBatch.h"

#include "engine/graphics/batches/QuadBuilder.h"

#include <algorithm>

namespace vek {

void LightOverlayBatch::AddQuads(const Texture& texture, std::span<const QuadType> quads)
{
    // With capacity 100 and 98 quads held, a span of 5 has 2 copied and 3 counted as dropped.
    const auto room = static_cast<size_t>(GetCapacity() - GetQuadCount());
    const size_t count = std::min(quads.size(), room);
    for (size_t i = 0; i < count; ++i)
        AllocateQuad(texture) = quads[i];
    CountDroppedQuads(static_cast<int32_t>(quads.size() - count));
}

void LightOverlayBatch::AddQuad(const QuadType& quad, const Texture& texture)
{
    if (IsFull())
        CountDroppedQuads(1);
    else
        AllocateQuad(texture) = quad;
}

void LightOverlayBatch::AddQuad(const AffineTransform& transform, const fpRect& texelRect,
                                const fpVector2& pivot, const Texture& texture, uint32_t color, int32_t flags)
{
    CommonQuad quad;
    if (BuildTransformedQuad(transform, texelRect, pivot, texture, color, flags, quad))
        AddQuad(texture, quad);
}

void LightOverlayBatch::AddQuad(const Texture& texture, const CommonQuad& quad)
{
    if (!IsFinite(quad))
        return;
    if (IsFull()) {
        CountDroppedQuads(1);
        return;
    }
    QuadType& target = AllocateQuad(texture);
    // Read as the quad is added, so later changes of environment or slot leave it alone.
    // Environment 3 with slot 2 gives 0x03000002.
    const uint32_t color2 = GetColor2();
    for (size_t i = 0; i < 4; ++i) {
        const CommonBatchVertexFormat& v = quad.vertices[i];
        target.vertices[i] = {v.x, v.y, v.z, v.color, v.u, v.v, color2};
    }
}

} // namespace vek
