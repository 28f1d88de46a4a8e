#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/batches/BatchEffect.h"
#include "engine/graphics/textures/Texture.h"

namespace vek {

// Multiplies the quads by a second texture (unit 1) mapped from model-view positions by a
// texture-coordinate matrix: smoke, path lines, space-map edges.
class ColorTextureOverlay : public BatchEffect
{
public:
    ShaderProgramType GetProgram() const override { return ShaderProgramType::ColorOverlay; }
    void Apply(DrawCommand& command) const override;

    void SetOverlayTexture(const Texture& texture) { m_overlay = texture; }
    // Row-vector matrix from model-view positions (x, y, 0, 1) to overlay uv.
    void SetOverlayTexGen(const fpMatrix4& matrix) { m_texGen = matrix; }

private:
    Texture m_overlay;
    fpMatrix4 m_texGen = fpMatrix4::Identity();
};

} // namespace vek
