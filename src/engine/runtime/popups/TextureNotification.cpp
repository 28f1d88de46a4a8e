/*
 * Draws a texture that turns and fades in. Update advances the fade and the angle, and Draw uses
 * them for a quad centred in the box that GetSize reports, which is also the space the queue
 * reserves.
 */
#include "engine/runtime/popups/TextureNotification.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"

#include <algorithm>

namespace vek {

TextureNotification::TextureNotification(const Texture& texture, float spinSpeed, float scale, int32_t screen)
    : Notification(screen), m_texture(texture), m_spinSpeed(spinSpeed), m_scale(scale)
{
    if (m_texture.IsEmpty())
        LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning,
                        "Texture notification without a texture: not drawn");
}

void TextureNotification::Update(float dt)
{
    // A frame of 1/60 s adds about 0.167, so full strength takes about six frames.
    m_fadeIn = std::min(1.0f, m_fadeIn + 10.0f * dt);
    m_angle += m_spinSpeed * dt;
}

fpVector2 TextureNotification::GetSize() const
{
    return {m_texture.region.width * m_scale, m_texture.region.height * m_scale};
}

void TextureNotification::Draw(const fpVector2& position, DrawContext& context)
{
    if (m_texture.IsEmpty())
        return;
    // Left unscaled because the scale is passed separately: a 64 by 32 region at scale 2 has the
    // half size (32, 16) and its centre at position + (64, 32).
    const fpVector2 regionHalf(m_texture.region.width * 0.5f, m_texture.region.height * 0.5f);
    context.quadBatch->DrawTexture(m_texture, position + GetSize() * 0.5f, regionHalf,
                                   fpVector2(m_scale, m_scale), m_angle, GetDrawColor(m_fadeIn));
}

} // namespace vek
