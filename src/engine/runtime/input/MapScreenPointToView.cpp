/*
 * Clamps and rescales each axis on its own, so a touch outside the source lands on the view's
 * edge.
 */
#include "engine/runtime/input/MapScreenPointToView.h"

#include <algorithm>

namespace vek {
namespace {

// From source 0..200 to a view at 10 with size 50, p = 250 is clamped to 200 and gives 60.
float MapCoordinate(float p, float sourceOrigin, float sourceSize, float viewOrigin, float viewSize)
{
    const float clamped = std::clamp(p, sourceOrigin, sourceOrigin + sourceSize);
    return viewOrigin + viewSize * (clamped - sourceOrigin) / sourceSize;
}

} // namespace

fpVector2 MapScreenPointToView(const iRect& source, const fpRect& view, const fpVector2& point)
{
    const fpRect from(source);
    return {MapCoordinate(point.x, from.x, from.width, view.x, view.width),
            MapCoordinate(point.y, from.y, from.height, view.y, view.height)};
}

} // namespace vek
