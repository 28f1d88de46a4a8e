#pragma once

#include <cstdint>

namespace vek {

struct DrawContext;

// Covers the context's screen with one packed colour through its primitive batch; nothing without one.
void FillScreen(DrawContext& context, uint32_t packedColor);
// The alpha of a screen flash after `progress` (0..1) of its fade: opaque for the first fifth, then falling
// off quadratically; 0 from the end on.
uint32_t FlashFadeAlpha(float progress);

} // namespace vek
