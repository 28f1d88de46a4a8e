/*
 * Builds the textured quads of a hull's border and writes the visible ones into the light batch.
 * Both placing functions fill corners, texture coordinates and bounds together; drawing culls by
 * the stored bounds, so code that moves a corner must compute them again. Drawing pairs p1 and p3
 * with s0, p0 and p2 with s1, p0 and p1 with t0, and p2 and p3 with t1.
 */
#include "game/visual/tiles/HullVisual.h"

#include "engine/graphics/batches/LightOverlayBatch.h"

#include <algorithm>

namespace vek {
namespace {

// The texture's region in the 0..1 coordinates of its physical texture.
fpRect RelativeRegion(const Texture& texture)
{
    // Without a physical texture or a positive size the divisor is 1, which avoids a null access
    // and a division by zero.
    const float w = texture.physical && texture.physical->width > 0 ? float(texture.physical->width) : 1.0f;
    const float h = texture.physical && texture.physical->height > 0 ? float(texture.physical->height) : 1.0f;
    return fpRect(texture.region.x / w, texture.region.y / h, texture.region.width / w,
                  texture.region.height / h);
}

} // namespace

void HullQuad::Place(HullQuad& quad, const Texture& texture, const fpVector2& anchor, const fpVector2& dir)
{
    // With dir (0, 1), anchor (100, 50) and a 10 by 20 texture, side is (-1, 0) and the quad spans
    // x 90 to 100 and y 50 to 70. A dir not of length 1 would stretch it.
    const fpVector2 side(-dir.y, dir.x);
    const float w = texture.region.width, h = texture.region.height;
    quad.texture = texture;
    quad.p3 = anchor;
    quad.p2 = anchor + w * side;
    quad.p0 = quad.p2 + h * dir;
    quad.p1 = anchor + h * dir;
    const fpRect uv = RelativeRegion(texture);
    quad.s0 = uv.x;
    quad.t0 = uv.y + uv.height;
    quad.s1 = uv.x + uv.width;
    quad.t1 = uv.y;
    quad.bounds = ComputeBounds(quad);
}

void HullQuad::PlaceAxisAligned(HullQuad& quad, const Texture& texture, const fpRect& rect, int32_t flipU,
                                int32_t flipV)
{
    quad.texture = texture;
    quad.p0 = fpVector2(rect.x + rect.width, rect.y);
    quad.p1 = fpVector2(rect.x, rect.y);
    quad.p2 = fpVector2(rect.x + rect.width, rect.y + rect.height);
    quad.p3 = fpVector2(rect.x, rect.y + rect.height);
    const fpRect uv = RelativeRegion(texture);
    // With flipU 1, a region from 0.25 to 0.75 gives s0 0.75 and s1 0.25. Flips other than 0 and 1
    // would reach outside the region.
    quad.s0 = uv.x + float(flipU) * uv.width;
    quad.t0 = uv.y + float(flipV) * uv.height;
    quad.s1 = uv.x + float(1 - flipU) * uv.width;
    quad.t1 = uv.y + float(1 - flipV) * uv.height;
    quad.bounds = ComputeBounds(quad);
}

fpRect HullQuad::ComputeBounds(const HullQuad& quad)
{
    const float minX = std::min({quad.p0.x, quad.p1.x, quad.p2.x, quad.p3.x});
    const float minY = std::min({quad.p0.y, quad.p1.y, quad.p2.y, quad.p3.y});
    const float maxX = std::max({quad.p0.x, quad.p1.x, quad.p2.x, quad.p3.x});
    const float maxY = std::max({quad.p0.y, quad.p1.y, quad.p2.y, quad.p3.y});
    return fpRect(minX, minY, maxX - minX, maxY - minY);
}

void DrawHullQuads(LightOverlayBatch& batch, const HullVisual& hull, const fpRect& view, uint8_t slot)
{
    for (auto quad = hull.quads.rbegin(); quad != hull.quads.rend(); ++quad) {
        if (!OverlapsStrictly(quad->bounds, view))
            continue;
        LightOverlayBatch::QuadType& out = batch.AllocateQuad(quad->texture);
        out.vertices[0] = {quad->p1.x, quad->p1.y, 0.0f, 0xFFFFFFFFu, quad->s0, quad->t0, slot};
        out.vertices[1] = {quad->p3.x, quad->p3.y, 0.0f, 0xFFFFFFFFu, quad->s0, quad->t1, slot};
        out.vertices[2] = {quad->p0.x, quad->p0.y, 0.0f, 0xFFFFFFFFu, quad->s1, quad->t0, slot};
        out.vertices[3] = {quad->p2.x, quad->p2.y, 0.0f, 0xFFFFFFFFu, quad->s1, quad->t1, slot};
    }
}

} // namespace vek
