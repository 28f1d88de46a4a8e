/*
 * Turns a new flag and a countdown in seconds into a marker's alpha, and finds the largest uniform
 * scale at which a character still fits its button.
 */
#include "game/menus/inventory/NewMarkerFade.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vek {

void NewMarkerFade::SetNew(bool isNew)
{
    m_new = isNew;
    if (isNew)
        m_remaining = kFadeSeconds;
}

float NewMarkerFade::Advance(float dt)
{
    if (m_new)
        return 1.0f;
    m_remaining = std::max(0.0f, m_remaining - std::max(0.0f, dt));
    // Twice the seconds left: 0.5 gives 1, 0.25 gives 0.5.
    return std::clamp(2.0f * m_remaining, 0.0f, 1.0f);
}

float FitCharacterScale(float buttonWidth, float buttonHeight, float extentX, float extentY, float cap)
{
    float scale = cap;
    for (const auto& [half, extent] :
         {std::pair{buttonWidth / 2.0f, extentX}, std::pair{buttonHeight / 2.0f, extentY}})
        if (std::isfinite(extent) && extent > 0.0f)
            scale = std::min(scale, half / extent);
    return scale;
}

} // namespace vek
