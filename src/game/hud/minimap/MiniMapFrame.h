#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

namespace vek {

// Where the world lands on the minimap in one frame: B minimap units per world pixel, the map's drawing
// rectangle R centred on the view centre V.
class MiniMapFrame
{
public:
    static constexpr float kUnitsPerPixel = 0.15f;

    // scale: the widget's scale; snap: world points step in 20-pixel increments and the origin is whole.
    MiniMapFrame(float scale, const fpRect& area, const fpVector2& viewCentre, bool snap);

    float UnitsPerPixel() const { return m_b; }
    const fpRect& Area() const { return m_area; }
    // Floored with pixel snap.
    const fpVector2& Origin() const { return m_origin; }
    // A world point on the minimap (snapped first with pixel snap).
    fpVector2 ToMap(const fpVector2& world) const;
    // Without snap and with the unfloored origin, for the camera's corners.
    fpVector2 ToMapExact(const fpVector2& world) const;
    // The world point under a minimap point.
    fpVector2 ToWorld(const fpVector2& map) const;
    // World pixels whose icons are drawn: the view with a margin for icons that reach into it.
    const fpRect& CullWindow() const { return m_cull; }
    bool InCullWindow(const fpVector2& world) const;

private:
    float m_b;
    fpRect m_area;
    fpVector2 m_view;
    bool m_snap;
    fpVector2 m_exactOrigin;
    fpVector2 m_origin;
    fpRect m_cull;
};

// Each coordinate to the nearest multiple of 20, halves away from zero.
fpVector2 SnapToTwenty(const fpVector2& point);

// The view centre moved by the least amount so that the camera rectangle, drawn with it, lies inside the
// area shrunk by margin: its left and top edges first, then its right and bottom.
fpVector2 ClampViewCentre(const fpVector2& viewCentre, const fpRect& camera, const fpRect& area, float margin,
                          float unitsPerPixel);

// A camera focus point kept within reach of the ships: their rectangle grown by the viewport over 2.1.
fpVector2 ClampToShips(const fpVector2& point, const fpRect& ships, const fpVector2& viewportSize);

} // namespace vek
