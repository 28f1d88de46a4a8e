#include "game/menus/frontend/LogoFade.h"

#include "game/definitions/presentation/MenuDefinition.h"

#include <algorithm>

namespace vek {
namespace {

bool IsMenuDynamicWidth()
{
    const MenuDefinition* menus = MenuDefinition::GetDefault();
    return menus && menus->MenuDynamicWidth;
}

// How far from the middle a centre may move: a share of the half width, at most 500, keeping at least
// `margin` between the centre and the nearer edge.
float Offset(float halfWidth, float share, float margin)
{
    float offset = std::min(share * halfWidth, 500.0f);
    if (halfWidth - offset < margin)
        offset = std::max(halfWidth - margin, 0.0f);
    return offset;
}

} // namespace

void LogoFade::EndFrame(float dt)
{
    amount = std::clamp(amount + (hideRequested ? kFadeRate : -kFadeRate) * dt, 0.0f, 1.0f);
}

float LogoFade::GetLogoCentreX(const fpRect& rect)
{
    return GetLogoCentreX(rect, IsMenuDynamicWidth());
}

float LogoFade::GetMenuCentreX(const fpRect& rect)
{
    return GetMenuCentreX(rect, IsMenuDynamicWidth());
}

float LogoFade::GetLogoCentreX(const fpRect& rect, bool dynamicWidth)
{
    const float half = rect.width / 2.0f;
    return dynamicWidth ? half - Offset(half, 0.33f, 550.0f) : half;
}

float LogoFade::GetMenuCentreX(const fpRect& rect, bool dynamicWidth)
{
    const float half = rect.width / 2.0f;
    return dynamicWidth ? half + Offset(half, 0.5f, 300.0f) : half;
}

} // namespace vek
