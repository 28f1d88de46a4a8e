/*
 * Pairs a texture with a framebuffer over it, both sized by the clamped m_size.
 */
#include "engine/graphics/device/RenderTarget.h"

#include "engine/graphics/textures/DynamicTexture.h"
#include "engine/graphics/device/IGraphicsDevice.h"

#include <algorithm>

namespace vek {
namespace {

constexpr int32_t kMaxSide = 4096;

} // namespace

RenderTarget::RenderTarget(const iVector2& size, TextureFormatType format, int32_t flags, bool linear)
    : m_size(std::clamp(size.x, 1, kMaxSide), std::clamp(size.y, 1, kMaxSide))
{
    // Uses m_size, not the requested size, so that texture and viewport agree: a request for 0 x
    // 5000 gives 1 x 4096.
    m_texture = DynamicTexture::Create(format, m_size, linear, flags, nullptr);
    m_framebuffer = GetGraphicsDevice().CreateFramebuffer(m_texture.GetGLName());
}

RenderTarget::~RenderTarget()
{
    // Runs before m_texture is destroyed. The name goes to the device installed now, which must be
    // the one that made it.
    GetGraphicsDevice().DeleteFramebuffer(m_framebuffer);
}

void RenderTarget::Bind(const RenderTarget& target, bool setViewport)
{
    GetGraphicsDevice().BindFramebuffer(target.m_framebuffer, target.m_size, true, setViewport);
}

fpRect RenderTarget::GetRect() const
{
    return {0.0f, 0.0f, static_cast<float>(m_size.x), static_cast<float>(m_size.y)};
}

} // namespace vek
