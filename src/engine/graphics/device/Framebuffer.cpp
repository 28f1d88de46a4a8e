/*
 * Keeps one process-wide name for the default framebuffer and hands binds and clears to the
 * graphics device. A changed name takes effect at the next bind.
 */
#include "engine/graphics/device/Framebuffer.h"

#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/view/Screen.h"

namespace vek {
namespace {

uint32_t& DefaultFramebuffer()
{
    static uint32_t framebuffer = 0;
    return framebuffer;
}

} // namespace

void SetDefaultFramebuffer(uint32_t framebuffer)
{
    DefaultFramebuffer() = framebuffer;
}

uint32_t GetDefaultFramebuffer()
{
    return DefaultFramebuffer();
}

void BindDefaultFramebuffer(const Screen& screen)
{
    // Passed as no target, so the device counts its rows from the bottom.
    GetGraphicsDevice().BindFramebuffer(DefaultFramebuffer(), screen.pixelSize, false, true);
}

void ClearFramebuffer(const RenderTarget* target, bool color, uint32_t packedColor, bool depth,
                      float depthValue)
{
    // The target stays bound after the clear.
    if (target)
        RenderTarget::Bind(*target, true);
    GetGraphicsDevice().Clear(color, packedColor, depth, depthValue);
}

} // namespace vek
