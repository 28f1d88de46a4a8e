#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class TrailDefinition;

// One sample of a trail's centre line; the strip's edges lie width either side of it.
struct TrailPoint
{
    fpVector2 position;
    fpVector2 velocity;
    float age = 0.0f;
    float width = 0.0f;
    float widthChange = 0.0f;
    // Texture coordinates, not texels.
    float u = 0.0f;
    float uChange = 0.0f;
};

// The ribbon one projectile lays for one of its trail definitions; it outlives the projectile until its
// last point has expired.
struct VisualTrail
{
    Texture texture;
    std::shared_ptr<const TrailDefinition> definition;
    // 1 + the row of the definition's environment, 0 for none.
    uint8_t environment = 0;
    // The next point of the projectile's recorded path to turn into trail points.
    size_t nextSample = 0;
    // Oldest first.
    std::vector<TrailPoint> points;
};

} // namespace vek
