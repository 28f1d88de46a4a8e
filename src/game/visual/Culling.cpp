/*
 * Grows a culling rectangle in proportion to depth and the screen's aspect.
 */
#include "game/visual/Culling.h"

#include <algorithm>

namespace vek {

namespace {

constexpr float kDepthSpread = 0.65f;

} // namespace

fpRect ExpandForDepth(const fpRect& screen, const fpRect& rect, float depth)
{
    const float aspect = screen.height > 0.0f ? screen.width / screen.height : 1.0f;
    // Depth 100 adds 65 left and right, and 32.5 above and below at aspect 2; a negative depth
    // adds nothing.
    const float margin = std::max(depth, 0.0f) * kDepthSpread;
    return fpRect(rect.x - margin, rect.y - margin / aspect, rect.width + 2.0f * margin,
                  rect.height + 2.0f * margin / aspect);
}

} // namespace vek
