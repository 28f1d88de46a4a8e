/*
 * Converts between world pixels and minimap units for one frame, and limits where the view and the
 * camera may go. A frame computes its scale, origins and cull window once in the constructor and
 * its methods only read them, so a changed view or area needs a new frame. ToWorld inverts the
 * exact mapping, not the snapped one.
 */
#include "game/hud/minimap/MiniMapFrame.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

fpVector2 Floored(const fpVector2& v)
{
    return {std::floor(v.x), std::floor(v.y)};
}

} // namespace

fpVector2 SnapToTwenty(const fpVector2& point)
{
    return {std::round(point.x / 20.0f) * 20.0f, std::round(point.y / 20.0f) * 20.0f};
}

MiniMapFrame::MiniMapFrame(float scale, const fpRect& area, const fpVector2& viewCentre, bool snap)
    : m_b(scale * kUnitsPerPixel), m_area(area), m_view(viewCentre), m_snap(snap)
{
    const fpVector2 centre(area.x + area.width / 2.0f, area.y + area.height / 2.0f);
    m_exactOrigin = centre - viewCentre * m_b;
    m_origin = snap ? Floored(m_exactOrigin) : m_exactOrigin;
    // Half the area in world pixels, taken back from the view centre. At scale 1 B is 0.15, so a
    // 300 wide area centred on x = 1000 starts at 0, and the cull window then runs from -240 to
    // 2240.
    fpVector2 corner = viewCentre - fpVector2(area.width, area.height) / (2.0f * m_b);
    if (snap)
        corner = Floored(corner);
    m_cull =
        fpRect(corner.x - 240.0f, corner.y - 300.0f, area.width / m_b + 480.0f, area.height / m_b + 600.0f);
}

fpVector2 MiniMapFrame::ToMap(const fpVector2& world) const
{
    return m_origin + (m_snap ? SnapToTwenty(world) : world) * m_b;
}

fpVector2 MiniMapFrame::ToMapExact(const fpVector2& world) const
{
    return m_exactOrigin + world * m_b;
}

fpVector2 MiniMapFrame::ToWorld(const fpVector2& map) const
{
    const fpVector2 centre(m_area.x + m_area.width / 2.0f, m_area.y + m_area.height / 2.0f);
    return m_view + (map - centre) / m_b;
}

bool MiniMapFrame::InCullWindow(const fpVector2& world) const
{
    return world.x >= m_cull.x && world.y >= m_cull.y && world.x <= m_cull.Right() &&
           world.y <= m_cull.Bottom();
}

fpVector2 ClampViewCentre(const fpVector2& viewCentre, const fpRect& camera, const fpRect& area, float margin,
                          float unitsPerPixel)
{
    const fpRect inner(area.x + margin, area.y + margin, area.width - 2.0f * margin,
                       area.height - 2.0f * margin);
    const fpVector2 centre(area.x + area.width / 2.0f, area.y + area.height / 2.0f);
    // Moving the view centre by d moves the drawn rectangle by -d * B.
    const auto clampAxis = [unitsPerPixel](float view, float drawnLow, float drawnHigh, float low,
                                           float high) {
        // The low shift also moves the high edge, so the second test sees the corrected position.
        // If the rectangle is larger than the range, the high edge wins: 5..25 in 10..22 becomes
        // 10..30, then 2..22.
        if (drawnLow < low) {
            const float shift = low - drawnLow;
            view -= shift / unitsPerPixel;
            drawnHigh += shift;
        }
        if (drawnHigh > high)
            view += (drawnHigh - high) / unitsPerPixel;
        return view;
    };
    const fpVector2 low = centre + (fpVector2(camera.x, camera.y) - viewCentre) * unitsPerPixel;
    const fpVector2 high = centre + (fpVector2(camera.Right(), camera.Bottom()) - viewCentre) * unitsPerPixel;
    return {clampAxis(viewCentre.x, low.x, high.x, inner.x, inner.Right()),
            clampAxis(viewCentre.y, low.y, high.y, inner.y, inner.Bottom())};
}

fpVector2 ClampToShips(const fpVector2& point, const fpRect& ships, const fpVector2& viewportSize)
{
    // A viewport 2100 wide gives a reach of 1000 on either side. The std::max below keeps the
    // upper bound from dropping under the lower one, which std::clamp requires.
    const float gx = viewportSize.x / 2.1f;
    const float gy = viewportSize.y / 2.1f;
    return {std::clamp(point.x, ships.x - gx, std::max(ships.x - gx, ships.Right() + gx)),
            std::clamp(point.y, ships.y - gy, std::max(ships.y - gy, ships.Bottom() + gy))};
}

} // namespace vek
