#include "engine/ui/Indicator.h"

#include <utility>

namespace vek {

Indicator::Indicator(const MenuComponents&, std::string action, std::string text, int32_t alignment,
                     int32_t flags)
    : m_action(std::move(action)), m_text(std::move(text)), m_alignment(alignment), m_flags(flags)
{
}

void Indicator::Update(const UpdateInfo&)
{
    // The glyph follows the bound input once the widget framework draws it.
}

} // namespace vek

namespace vek {

void Indicator::DrawGlyphs(QuadBatch&)
{
    // The glyph sprites come with the widget framework.
}

fpRect Indicator::GetGlyphBounds() const
{
    const float width = m_rect.width * m_scale;
    const float height = m_rect.height * m_scale;
    return {m_position.x - width * 0.5f, m_position.y - height * 0.5f, width, height};
}

} // namespace vek
