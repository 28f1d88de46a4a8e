#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/visual/tiles/TextureSpan.h"

#include <cstdint>
#include <vector>

namespace vek {

class TileMap;
struct TextureRef;
struct TileCoordinateList;
struct TileMapLayer;

// Byte 2 of colour2 on quads of the solid tile.
constexpr uint32_t kSolidTileMark = 1u << 16;

// The four corners of a quad from (x0, y0) to (x1, y1), opaque white, texture coordinates from the holder;
// colour2 is the caller's.
void WriteTileQuad(TileQuad& quad, const TextureRef& texture, const fpVector2& topLeft,
                   const fpVector2& bottomRight, float z);

// The layer's tiles as spans of one texture per chunk of 4 x 6 cells, appended to spans. Runs of the
// solid tile are merged; the rectangles are widened for the layer's depth on a screen of that size.
void BuildTileSpans(const TileMap& map, const TileMapLayer& layer, const TileCoordinateList& coordinates,
                    uint8_t slot, const fpRect& screen, std::vector<TextureSpan>& spans);

// A ladder standing at offset (dx, dy) from the map's body, height tiles high (cut to the foreground
// layer's height), as spans of its pieces appended to spans.
void AddLadderSpans(TileMap& map, const TileCoordinateList& coordinates, uint8_t slot,
                    const fpVector2& offset, int32_t height, std::vector<TextureSpan>& spans);

} // namespace vek
