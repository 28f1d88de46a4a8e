/*
 * Adds the light map, table, matrix and offsets to a draw, leaving unit 0 to the batch.
 */
#include "engine/graphics/batches/LightOverlayEffect.h"

namespace vek {

void LightOverlayEffect::Apply(DrawCommand& command) const
{
    command.textures[1] = m_lightMap.GetGLName();
    command.textures[2] = m_lut.GetGLName();
    command.uniforms.overlayGen = m_texGen;
    command.uniforms.offsets = m_offsets;
}

void LightOverlayEffect::SetOffsets(const std::array<float, 4 * kLightOverlaySlots>& offsets)
{
    m_offsets = offsets;
    // The first four floats are slot 0, so quads naming that slot get a zero offset.
    for (int i = 0; i < 4; ++i)
        m_offsets[static_cast<size_t>(i)] = 0.0f;
}

} // namespace vek
