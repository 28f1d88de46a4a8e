#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include <optional>

class b2PolygonShape;

namespace vek {

enum class OverlapVerdict
{
    Apart,
    Overlapping,
    // Too close to the touching distance to tell without the exact test.
    Unsure,
};

// A placed polygon that is an upright rectangle, within a slack far below the judging margin: most shapes
// of the game are.
struct UprightCore
{
    b2AABB bounds;
    float radius = 0.0f;
};
std::optional<UprightCore> FindUprightCore(const b2PolygonShape& polygon, const b2Transform& placement);
// JudgePolygonBoxOverlap for such a polygon, found once and asked about many boxes.
OverlapVerdict JudgeRectangleBoxOverlap(const UprightCore& core, const b2AABB& box, float boxRadius);

// Whether a placed polygon's skin meets an upright box with a skin of `boxRadius`, decided cheaply from
// its vertices and edges where the answer is clear by far more than rounding, and Unsure elsewhere, so
// that b2TestOverlap's answer is kept everywhere.
OverlapVerdict JudgePolygonBoxOverlap(const b2PolygonShape& polygon, const b2Transform& placement,
                                      const b2AABB& box, float boxRadius);

} // namespace vek
