#include "game/visual/tiles/HullVisual.h"

#include "engine/graphics/batches/LightOverlayBatch.h"

namespace vek {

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
