#pragma once

#include <cstdint>

namespace vek {

class LightOverlayBatch;
struct Beam;
struct Texture;

// A beam as a strip along its segment, the texture across it scrolling back with its age, transparent at
// both ends and fading along it and as the beam goes; nothing for a beam without length or a texture
// without a physical one. Quads that do not fit are dropped and counted.
void DrawBeamStrip(LightOverlayBatch& batch, const Texture& texture, const Beam& beam);

} // namespace vek
