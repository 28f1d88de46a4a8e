/*
 * Turns texel rectangles of a texture's region into four-vertex quads with scaled uv coordinates
 * and placed positions. Both builders first lay the corners out around the pivot through
 * TexelRectToUv and WriteQuad, then move each vertex and replace the white that WriteQuad stored.
 * They end with IsFinite, so the caller must check the result before using the quad.
 */
#include "engine/graphics/batches/QuadBuilder.h"

#include "engine/graphics/view/Screen.h"

#include <cmath>
#include <utility>

namespace vek {

void WriteQuad(CommonQuad& quad, const fpRect& uv, const fpVector2& a, const fpVector2& b, float z)
{
    const float xs[4] = {a.x, a.x, b.x, b.x};
    const float ys[4] = {a.y, b.y, a.y, b.y};
    const float us[4] = {uv.x, uv.x, uv.Right(), uv.Right()};
    const float vs[4] = {uv.y, uv.Bottom(), uv.y, uv.Bottom()};
    for (size_t i = 0; i < 4; ++i)
        quad.vertices[i] = {xs[i], ys[i], z, 0xFFFFFFFFu, us[i], vs[i]};
}

fpRect TexelRectToUv(const Texture& texture, const fpRect& texelRect)
{
    if (!texture.physical)
        return {};
    const PhysicalTexture& physical = *texture.physical;
    // With region.x 64, texelRect.x 16 and inverseWidth 1/256, u starts at 80/256 = 0.3125.
    return {(texture.region.x + texelRect.x) * physical.inverseWidth,
            (texture.region.y + texelRect.y) * physical.inverseHeight,
            texelRect.width * physical.inverseWidth, texelRect.height * physical.inverseHeight};
}

bool IsFinite(const CommonQuad& quad)
{
    // A NaN or infinity in one term stays in the sum, and opposite infinities add up to NaN, so a
    // single test covers all twelve values.
    float sum = 0.0f;
    for (const CommonBatchVertexFormat& vertex : quad.vertices)
        sum += vertex.x + vertex.y + vertex.z;
    return std::isfinite(sum);
}

bool BuildTransformedQuad(const AffineTransform& transform, const fpRect& texelRect, const fpVector2& pivot,
                          const Texture& texture, uint32_t color, int32_t flags, CommonQuad& quad)
{
    AffineTransform placed = transform;
    if ((flags & kQuadSnapToPixel) != 0) {
        // Only the translation is snapped, so the pivot lands on the snapped point while rotation
        // and scale keep their exact values.
        const fpVector2 snapped = SnapToPixel(fpVector2(placed.translation.x, placed.translation.y));
        placed.translation.x = snapped.x;
        placed.translation.y = snapped.y;
    }
    fpRect uv = TexelRectToUv(texture, texelRect);
    // A flip starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with
    // width -0.5, and Right() then gives 0.25.
    if ((flags & kQuadFlipU) != 0) {
        uv.x = uv.Right();
        uv.width = -uv.width;
    }
    if ((flags & kQuadFlipV) != 0) {
        uv.y = uv.Bottom();
        uv.height = -uv.height;
    }
    WriteQuad(quad, uv, -pivot, fpVector2(texelRect.width, texelRect.height) - pivot, placed.translation.z);
    for (CommonBatchVertexFormat& vertex : quad.vertices) {
        const fpVector2 p = placed.Apply(fpVector2(vertex.x, vertex.y));
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.color = color;
    }
    return IsFinite(quad);
}

bool BuildPlacedQuad(const Texture& texture, const fpRect& texelRect, const fpVector2& position,
                     uint32_t color, const fpVector2& pivot, const fpVector2& scale, float angle, float z,
                     CommonQuad& quad)
{
    // Scaling pivot-relative corners keeps the pivot at zero: width 10, pivot 4 and scale 2 span
    // -8 to 12.
    WriteQuad(quad, TexelRectToUv(texture, texelRect), -pivot * scale,
              (fpVector2(texelRect.width, texelRect.height) - pivot) * scale, z);
    for (CommonBatchVertexFormat& vertex : quad.vertices) {
        const fpVector2 p =
            angle == 0.0f ? fpVector2(vertex.x, vertex.y) : fpVector2(vertex.x, vertex.y).Rotated(angle);
        vertex.x = p.x + position.x;
        vertex.y = p.y + position.y;
        vertex.color = color;
    }
    return IsFinite(quad);
}

} // namespace vek
