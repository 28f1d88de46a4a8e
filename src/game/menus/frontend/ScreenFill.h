#pragma once

#include <cstdint>

namespace vek {

struct DrawContext;

// Covers the context's screen with one packed colour through its primitive batch; nothing without one.
void FillScreen(DrawContext& context, uint32_t packedColor);

} // namespace vek
