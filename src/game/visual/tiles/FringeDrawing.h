#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/fpVector3.h"
#include "engine/foundation/math/iRect.h"
#include "engine/graphics/textures/Texture.h"

#include <cstdint>
#include <vector>

namespace vek {

class FringeSet;
class LightOverlayBatch;
class TileMap;
struct TileMapLayer;

// The cells of a layer under the view (draw space), grown for its depth and by margin cells on every side;
// with clamp cut to the layer.
iRect LayerTileRect(const fpRect& view, const TileMapLayer& layer, const fpVector2& drawPosition, bool clamp,
                    int32_t margin);

// Floor, ceiling, wall and slope pieces along the open sides of the solid cells of a layer's cell rectangle,
// placed from base (the layer's draw-space origin and depth) with colour2 slot 0.
void DrawFringes(LightOverlayBatch& batch, const FringeSet& fringes, const TileMap& map,
                 const TileMapLayer& layer, const iRect& cells, const fpVector3& base);

// One piece of the list, the variant picked by the cell, its pivot fraction on the anchor, mirrored where the
// flip is negative; nothing for an empty list.
void DrawFringePiece(LightOverlayBatch& batch, const std::vector<Texture>& list, const fpVector2& pivot,
                     const fpVector3& base, const fpVector2& anchor, const fpVector2& flip, uint32_t colour2,
                     int32_t column, int32_t row);

} // namespace vek
