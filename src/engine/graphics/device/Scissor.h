#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/iRect.h"

#include <optional>

namespace vek {

struct Screen;

// Clips drawing to a rectangle in virtual units of a screen. Clips nest: each call clips to its rectangle
// within the one in force, and DisableScissor goes back to the clip in force before it (none at the
// outermost level). Main thread only.
void SetScissorRect(const fpRect& rect, const Screen& screen);
void DisableScissor();
// Lifts every clip; for the start of a frame.
void ResetScissor();
// The clip in force, in pixels with a top-left origin; none when drawing is not clipped.
std::optional<iRect> GetScissorPixels();

} // namespace vek
