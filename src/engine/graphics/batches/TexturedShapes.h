#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/batches/IQuadSink.h"
#include "engine/graphics/textures/Texture.h"

#include <cstdint>
#include <span>

namespace vek {

// One quad of the texture's region with its pivot (texels) at position, scaled.
void DrawTexturedRect(IQuadSink& batch, const Texture& texture, const fpVector2& position, uint32_t color,
                      const fpVector2& pivot, const fpVector2& scale);

struct PolylinePoint
{
    fpVector2 position;
    // Packed, premultiplied.
    uint32_t color = 0;
};

// A ribbon of halfWidth either side of the points, one quad per segment: u runs along the length in
// texels (so a repeating texture tiles), v across the texture's region. Turns below 60 degrees are
// mitred; sharper ones leave each segment square-ended. Fewer than two points add nothing.
// flags: reserved, 0.
void DrawTexturedPolyline(IQuadSink& batch, const Texture& texture, std::span<const PolylinePoint> points,
                          float halfWidth, int32_t flags);

} // namespace vek
