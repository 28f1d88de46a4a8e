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
