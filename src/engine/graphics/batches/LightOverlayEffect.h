#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/batches/BatchEffect.h"
#include "engine/graphics/textures/Texture.h"

#include <array>

namespace vek {

// Lights quads by a light target (unit 1) and an environment table (unit 2, 256 x 64): row = environment,
// column = depth; see the "light_overlay" program.
// Offset slots of the light overlay program; quads name theirs in colour2's low byte.
constexpr int kLightOverlaySlots = 8;

class LightOverlayEffect : public BatchEffect
{
public:
    ShaderProgramType GetProgram() const override { return ShaderProgramType::LightOverlay; }
    void Apply(DrawCommand& command) const override;

    void SetOverlayTexture(const Texture& texture) { m_lightMap = texture; }
    void SetLightSettingLut(const Texture& texture) { m_lut = texture; }
    // Row-vector matrix from model-view positions to light-target uv.
    void SetOverlayTexGen(const fpMatrix4& matrix) { m_texGen = matrix; }
    // Eight (x, y, z, w) offsets by slot; slot 0's is forced to zero.
    void SetOffsets(const std::array<float, 4 * kLightOverlaySlots>& offsets);
    const std::array<float, 4 * kLightOverlaySlots>& GetOffsets() const { return m_offsets; }
    const fpMatrix4& GetTexGen() const { return m_texGen; }

private:
    Texture m_lightMap;
    Texture m_lut;
    fpMatrix4 m_texGen = fpMatrix4::Identity();
    std::array<float, 4 * kLightOverlaySlots> m_offsets{};
};

} // namespace vek
