#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/batches/QuadBuilder.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/definitions/encounters/HullDecalDefinition.h"
#include "game/visual/Culling.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vek {

class LightOverlayBatch;

// One decoration placed along a ship's hull, in tile-map-local pixels.
struct HullDecal
{
    // Not owned; the definition table keeps it.
    const HullDecalDefinition* definition = nullptr;
    Texture texture;
    // The box of the transformed texture quad.
    fpRect bounds;
    fpRect collisionBox;
    fpVector2 position;
    float angle = 0.0f;
    fpVector2 scale{1.0f, 1.0f};
    uint32_t colour = 0xFFFFFFFFu;
    fpVector2 pivot;
};

// One textured quad of a hull's border, in tile-map-local pixels.
struct HullQuad
{
    Texture texture;
    fpVector2 p0;
    fpVector2 p1;
    fpVector2 p2;
    fpVector2 p3;
    float s0 = 0.0f;
    float t0 = 0.0f;
    float s1 = 0.0f;
    float t1 = 0.0f;
    fpRect bounds;

    // The texture's width along side = (-dir.y, dir.x) from the anchor, its height along dir.
    static void Place(HullQuad& quad, const Texture& texture, const fpVector2& anchor, const fpVector2& dir);
    // The texture over the rectangle, mirrored left to right when flipU is 1 and top to bottom when flipV is.
    static void PlaceAxisAligned(HullQuad& quad, const Texture& texture, const fpRect& rect, int32_t flipU,
                                 int32_t flipV);
    // Over the four corners.
    static fpRect ComputeBounds(const HullQuad& quad);
};

// A ship's hull as drawn: decals behind the world and in front of it, and the border quads.
struct HullVisual
{
    std::vector<HullDecal> backDecals;
    std::vector<HullDecal> frontDecals;
    std::vector<HullQuad> quads;
};

// The border quads whose bounds overlap the view (map-local pixels), from the last to the first, with the
// slot in colour2.
void DrawHullQuads(LightOverlayBatch& batch, const HullVisual& hull, const fpRect& view, uint8_t slot);

// One decal moved by the map's draw position into either batch when it overlaps the view (draw space).
// "FlipY" mirrors the picture left to right, "FlipX" top to bottom.
template <class Batch>
void DrawHullDecal(Batch& batch, const HullDecal& decal, const fpVector2& drawPosition, const fpRect& view)
{
    const fpRect moved(decal.bounds.x + drawPosition.x, decal.bounds.y + drawPosition.y, decal.bounds.width,
                       decal.bounds.height);
    if (!OverlapsStrictly(moved, view) || !decal.definition)
        return;
    const float c = std::cos(decal.angle), s = std::sin(decal.angle);
    AffineTransform transform;
    transform.linear = {
        decal.scale.x * c, decal.scale.x * s, 0, -decal.scale.y * s, decal.scale.y * c, 0, 0, 0, 1};
    transform.translation = fpVector3(decal.position.x + drawPosition.x, decal.position.y + drawPosition.y,
                                      decal.definition->depth);
    const int32_t flags =
        (decal.definition->flipY ? kQuadFlipU : 0) | (decal.definition->flipX ? kQuadFlipV : 0);
    batch.AddQuad(transform, decal.texture.region, decal.pivot, decal.texture, decal.colour, flags);
}

} // namespace vek
