/*
 * Puts the overlay on unit 1, leaving unit 0 to the batch.
 */
#include "engine/graphics/batches/ColorTextureOverlay.h"

namespace vek {

void ColorTextureOverlay::Apply(DrawCommand& command) const
{
    command.textures[1] = m_overlay.GetGLName();
    command.uniforms.overlayGen = m_texGen;
}

} // namespace vek
