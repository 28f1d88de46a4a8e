/*
 * Draws a text layout in the base's fading color, multiplied by a fade-in that Update advances.
 * The layout must not be null, since GetSize and Draw dereference it.
 */
#include "engine/runtime/popups/FontLayoutNotification.h"

#include "engine/graphics/batches/DrawContext.h"

#include <algorithm>

namespace vek {

FontLayoutNotification::FontLayoutNotification(FontLayoutPtr layout, int32_t screen)
    : Notification(screen), m_layout(std::move(layout))
{
}

void FontLayoutNotification::Update(float dt)
{
    // A dt of 0.016 adds 0.16; the cap keeps long frames from overshooting 1.
    m_fadeIn = std::min(1.0f, m_fadeIn + 10.0f * dt);
}

fpVector2 FontLayoutNotification::GetSize() const
{
    return {m_layout->GetWidth(), m_layout->GetHeight()};
}

void FontLayoutNotification::Draw(const fpVector2& position, DrawContext& context)
{
    FontLayout::Draw(*m_layout, *context.quadBatch, GetDrawColor(m_fadeIn), position - m_layout->GetOrigin());
}

} // namespace vek
