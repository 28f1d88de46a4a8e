#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/batches/CommonBatchVertexFormat.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/textures/Texture.h"

#include <cstdint>

namespace vek {

// Flags of the record form of a quad.
enum QuadFlagType : int32_t
{
    kQuadFlipU = 1,
    kQuadFlipV = 2,
    kQuadSnapToPixel = 4,
};

// Writes (a.x, a.y), (a.x, b.y), (b.x, a.y), (b.x, b.y) with z, opaque white and the uv rectangle's
// (left, top), (left, bottom), (right, top), (right, bottom).
void WriteQuad(CommonQuad& quad, const fpRect& uv, const fpVector2& a, const fpVector2& b, float z);

// The uv rectangle of a texel rectangle relative to the texture's region.
fpRect TexelRectToUv(const Texture& texture, const fpRect& texelRect);

// The record form: the texel rectangle (relative to the texture's region) placed with its pivot (in texels)
// at the transform's origin, then transformed; z is the transform's. False, with the quad unspecified,
// when a position is not finite.
bool BuildTransformedQuad(const AffineTransform& transform, const fpRect& texelRect, const fpVector2& pivot,
                          const Texture& texture, uint32_t color, int32_t flags, CommonQuad& quad);

// The texel rectangle (relative to the region) with its pivot at position, scaled, then turned by angle
// (radians, clockwise on screen) about the pivot.
bool BuildPlacedQuad(const Texture& texture, const fpRect& texelRect, const fpVector2& position,
                     uint32_t color, const fpVector2& pivot, const fpVector2& scale, float angle, float z,
                     CommonQuad& quad);

bool IsFinite(const CommonQuad& quad);

} // namespace vek
