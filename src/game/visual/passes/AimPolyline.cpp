/*
 * Walks a trajectory once, adding up the length of the kept segments to choose each point's alpha
 * and the place of the cut.
 */
#include "game/visual/passes/AimPolyline.h"

#include <cmath>

namespace vek {

namespace {

// Below this a point counts as reaching the limit, so that a point right at it ends the line.
constexpr float kCutTolerance = 0.00001f;
constexpr float kMinimumSegment = 1.0f;

} // namespace

bool BuildAimPolyline(std::span<const fpVector2> points, const Color4& colour, float limit,
                      std::vector<PolylinePoint>& out)
{
    out.clear();
    if (points.empty())
        return false;
    out.push_back({points.front(), Color4::ToPackedPremultiplied(colour)});
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        // Measured from the last kept point, so short steps add up: with points 0.6 apart on a
        // straight line, every second one is kept.
        const fpVector2 from = out.back().position;
        const fpVector2 segment = points[i] - from;
        const float segmentLength = std::hypot(segment.x, segment.y);
        if (segmentLength <= kMinimumSegment)
            continue;
        const float s = length + segmentLength;
        if (limit < s + kCutTolerance) {
            // Finds the cut within the segment: 90 walked, 20 to go and a limit of 100 give k =
            // 0.5.
            const float k = (limit - length) / segmentLength;
            out.push_back({from + segment * k, 0u});
            return true;
        }
        // The limit exceeds s here, so it is not zero.
        const float ratio = s / limit;
        Color4 faded = colour;
        faded.a *= 1.0f - ratio * ratio * ratio * ratio;
        out.push_back({points[i], Color4::ToPackedPremultiplied(faded)});
        length = s;
    }
    return false;
}

} // namespace vek
