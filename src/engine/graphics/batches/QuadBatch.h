#pragma once

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/batches/GenericBatch.h"
#include "engine/graphics/batches/IQuadSink.h"
#include "engine/graphics/view/MatrixMath.h"

#include <cstdint>

namespace vek {

// Batched textured quads in the "quad" program or an effect's. Texel rectangles of the add operations are
// relative to the texture's region; positions are in the units of the batch matrix. Quads whose
// positions are not finite are dropped. Main thread only.
class QuadBatch : public GenericBatch<CommonBatchVertexFormat>, public IQuadSink
{
public:
    // Capacity in quads (2047 for the engine's batch).
    explicit QuadBatch(int32_t capacity) : GenericBatch(capacity, ShaderProgramType::Quad) {}

    // effect null: the default program.
    void Begin(int32_t blendMode, const BatchEffect* effect, const fpMatrix4& modelView)
    {
        GenericBatch::Begin(blendMode, effect, modelView);
    }
    void Begin(int32_t blendMode, const fpMatrix4& modelView) { Begin(blendMode, nullptr, modelView); }

    // The texture's whole region with its top-left corner at position, at its natural size.
    void AddTexture(const Texture& texture, const fpVector2& position, uint32_t color = ColorWhite(),
                    float z = 0.0f);
    // A sub-rectangle with its pivot (texels) at position, scaled, then turned by angle (radians,
    // clockwise on screen) about the pivot.
    void AddTexture(const Texture& texture, const fpRect& texelRect, const fpVector2& position,
                    uint32_t color, const fpVector2& pivot, const fpVector2& scale, float angle, float z);
    // The record form; flags are QuadFlagType bits (flip U, flip V, snap to pixels).
    void AddQuad(const AffineTransform& transform, const fpRect& texelRect, const fpVector2& pivot,
                 const Texture& texture, uint32_t color, int32_t flags);
    // The whole region centred at centre, halfExtents (texels) times scale either side, turned by angle.
    void DrawTexture(const Texture& texture, const fpVector2& centre, const fpVector2& halfExtents,
                     const fpVector2& scale, float angle, uint32_t color);

    // IQuadSink: copies a finished quad.
    void AddQuad(const Texture& texture, const CommonQuad& quad) override;
};

} // namespace vek
