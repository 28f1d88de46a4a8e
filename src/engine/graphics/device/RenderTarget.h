#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/textures/TextureDescription.h"

#include <cstdint>

namespace vek {

// A colour texture with a framebuffer to draw into. Its rows are kept top first, so its texture draws
// upright like any image, and a y-down camera over GetRect() fills it as it fills the screen.
// Main thread only.
class RenderTarget
{
public:
    // flags: reserved, 0. The size is clamped to 1..4096.
    RenderTarget(const iVector2& size, TextureFormatType format, int32_t flags, bool linear);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    // Makes the target the framebuffer drawn into; with setViewport the viewport covers all of it.
    static void Bind(const RenderTarget& target, bool setViewport);

    const iVector2& GetSize() const { return m_size; }
    // (0, 0, width, height).
    fpRect GetRect() const;
    const Texture& GetTexture() const { return m_texture; }
    uint32_t GetFramebuffer() const { return m_framebuffer; }

private:
    iVector2 m_size;
    Texture m_texture;
    uint32_t m_framebuffer = 0;
};

} // namespace vek
