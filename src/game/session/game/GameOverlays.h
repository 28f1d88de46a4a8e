#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"

#include <cstdint>
#include <optional>

namespace vek {

class CommonPrimitiveBatch;
class Sequence;

// The full-screen overlays of a running game, as straight (not premultiplied) colours.

// The defeat or leave fade: half red by its middle, then opaque black.
Color4 ColourFadeColour(float remaining, float duration);
// Black over "endGame" by its progress; white, then black, over "newGamePlus"; none for other kinds.
std::optional<Color4> SequenceOverlayColour(const Sequence& sequence);
// Transparent to opaque black as the restart fade runs out.
Color4 RestartFadeColour(float remaining, float duration);
// Fills the rectangle, premultiplied, in alpha blending.
void DrawFill(CommonPrimitiveBatch& batch, const fpRect& rect, const Color4& colour);

// Seconds after the last save that a request of the level waits; none for levels that never save.
std::optional<double> AutosaveInterval(int32_t level);

} // namespace vek
