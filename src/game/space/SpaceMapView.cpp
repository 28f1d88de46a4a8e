/*
 * Derives the map's view matrix from the visible rectangle and its aspect ratio from the viewport.
 */
#include "game/space/SpaceMapView.h"

#include "engine/graphics/view/MatrixMath.h"

namespace vek {

fpMatrix4 SpaceMapView::MakeViewMatrix(const fpRect& visible)
{
    // A rectangle at (0, 0) of 200 by 100 is translated by (-100, -50, 200).
    return MultiplyMatrix4(MakeTranslation(-(visible.x + visible.width / 2.0f),
                                           -(visible.y + visible.height / 2.0f), visible.width),
                           MakeScale(1.0f, -1.0f, -1.0f));
}

float SpaceMapView::Aspect(const fpRect& viewport)
{
    // The negated comparisons also catch NaN.
    if (!(viewport.width > 0.0f) || !(viewport.height > 0.0f))
        return 1.0f;
    return viewport.width / viewport.height;
}

} // namespace vek
