#pragma once

#include <cstdint>

namespace vek {

class RenderTarget;
struct Screen;

// The GL name of the platform's default framebuffer (0 unless the platform says otherwise).
void SetDefaultFramebuffer(uint32_t framebuffer);
uint32_t GetDefaultFramebuffer();
// Binds the default framebuffer with the viewport over the screen's pixels.
void BindDefaultFramebuffer(const Screen& screen);
// Clears the target (binding it first), or what is bound when target is null. Packed colour, red low.
void ClearFramebuffer(const RenderTarget* target, bool color, uint32_t packedColor, bool depth,
                      float depthValue = 1.0f);

} // namespace vek
