/*
 * Turns several ways of placing a texture into finished quads and copies them into the batch. A
 * quad that the builder refuses, or that is not finite, is never allocated, so it neither starts a
 * texture run nor counts as dropped. When the batch is full, AllocateQuad counts the loss and
 * returns the spare quad, so the copy needs no check here.
 */
#include "engine/graphics/batches/QuadBatch.h"

#include "engine/graphics/batches/QuadBuilder.h"

namespace vek {

void QuadBatch::AddTexture(const Texture& texture, const fpVector2& position, uint32_t color, float z)
{
    // Starts at 0, 0 instead of the region's own corner; only the region's size is used.
    const fpRect whole(0.0f, 0.0f, texture.region.width, texture.region.height);
    AddTexture(texture, whole, position, color, fpVector2(), fpVector2(1.0f, 1.0f), 0.0f, z);
}

void QuadBatch::AddTexture(const Texture& texture, const fpRect& texelRect, const fpVector2& position,
                           uint32_t color, const fpVector2& pivot, const fpVector2& scale, float angle,
                           float z)
{
    CommonQuad quad;
    if (BuildPlacedQuad(texture, texelRect, position, color, pivot, scale, angle, z, quad))
        AllocateQuad(texture) = quad;
}

void QuadBatch::AddQuad(const AffineTransform& transform, const fpRect& texelRect, const fpVector2& pivot,
                        const Texture& texture, uint32_t color, int32_t flags)
{
    CommonQuad quad;
    if (BuildTransformedQuad(transform, texelRect, pivot, texture, color, flags, quad))
        AllocateQuad(texture) = quad;
}

void QuadBatch::DrawTexture(const Texture& texture, const fpVector2& centre, const fpVector2& halfExtents,
                            const fpVector2& scale, float angle, uint32_t color)
{
    const fpRect whole(0.0f, 0.0f, texture.region.width, texture.region.height);
    const fpVector2 pivot(whole.width * 0.5f, whole.height * 0.5f);
    // Turns half extents into a scale on the texture's size: 64 texels wide with a half extent of
    // 16 and scale 1 gives 2 * 16 / 64 = 0.5, so 32 units wide. An empty side gets 0 instead of a
    // division by zero.
    const fpVector2 stretch(whole.width > 0.0f ? scale.x * 2.0f * halfExtents.x / whole.width : 0.0f,
                            whole.height > 0.0f ? scale.y * 2.0f * halfExtents.y / whole.height : 0.0f);
    AddTexture(texture, whole, centre, color, pivot, stretch, angle, 0.0f);
}

void QuadBatch::AddQuad(const Texture& texture, const CommonQuad& quad)
{
    if (IsFinite(quad))
        AllocateQuad(texture) = quad;
}

} // namespace vek
