#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>

namespace vek {

// How a ship's cells are painted into its minimap image.
namespace MiniMapCells {

// In the order of the widget's cell textures.
enum class Look : int32_t
{
    None = -1,
    Filled = 0,
    Inner,
    Ladder,
    Platform,
    SlopeInner,
    SlopePlatform,
    SlopeOuter,
};
constexpr int32_t kLookCount = 7;

struct Paint
{
    Look look = Look::None;
    bool mirrorX = false;
    bool mirrorY = false;

    friend bool operator==(const Paint&, const Paint&) = default;
};

// A cell word and its four neighbours; a neighbour beyond the layer reads as outside the hull.
struct Neighbourhood
{
    uint32_t own = 0;
    uint32_t up = 0;
    uint32_t left = 0;
    uint32_t right = 0;
    uint32_t down = 0;
    // On the layer's outermost row or column.
    bool onEdge = false;
};

Paint PaintFor(const Neighbourhood& cell);

// Texels per cell and the factor the image is drawn larger by, the largest that lets the whole layer fit
// the target: 18, 9 or 6 across (1, 2, 3) and 9, 4.5 or 3 down.
struct CellSize
{
    fpVector2 texels;
    fpVector2 imageScale;
};
CellSize CellSizeFor(iVector2 layerCells, iVector2 targetPixels);

} // namespace MiniMapCells
} // namespace vek
