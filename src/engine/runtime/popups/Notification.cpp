/*
 * Starts the hold and fade-out countdown on construction and turns its value into a draw color.
 */
#include "engine/runtime/popups/Notification.h"

#include "engine/foundation/math/Easing.h"

#include <algorithm>

namespace vek {

Notification::Notification(int32_t screen) : m_life(kFadeOutSeconds), m_screen(screen)
{
    m_life.SetEasing(kEasingLinear);
    m_life.StartWithDelay(kHoldSeconds);
}

Notification::~Notification() = default;

uint32_t Notification::GetDrawColor(float fadeIn) const
{
    const float alpha = std::clamp(m_life.Evaluate() * fadeIn, 0.0f, 1.0f);
    // The cast truncates: alpha 0.5 gives 127, so the packed color is 0x7f7f7f7f.
    const uint32_t channel = static_cast<uint32_t>(alpha * 255.0f);
    return channel | channel << 8 | channel << 16 | channel << 24;
}

} // namespace vek
