#include "game/visual/passes/FogTiles.h"

#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/QuadBuilder.h"
#include "game/visual/TextureRef.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"

#include <algorithm>
#include <cstddef>

namespace vek {

namespace {

constexpr float kCellWidth = 120.0f;
constexpr float kCellHeight = 60.0f;
// Cells the fog flag stands for: explored, or outside the ship.
constexpr uint32_t kClearOfFog = TileCell::kOutsideOrHole;
constexpr uint32_t kMarked = TileCell::kHoleOrNoFog;
// A cell that keeps its fog whole against a wall beside it, and one that takes the diagonal corners.
constexpr uint32_t kNoHalves = TileCell::kInactiveObject;
constexpr uint32_t kCornerCell = TileCell::kStopsProjectiles;

bool Marked(uint32_t cell)
{
    return (cell & kMarked) != 0;
}

uint32_t SlopeOf(uint32_t cell)
{
    return cell >> 29;
}

fpRect UvOf(const TextureRef& tile)
{
    return fpRect(tile.left, tile.top, tile.right - tile.left, tile.bottom - tile.top);
}

void AddFogQuad(QuadBatch& batch, const TextureRef& tile, float left, float right, float top, float bottom,
                float z)
{
    if (tile.texture.IsEmpty())
        return;
    WriteQuad(batch.AllocateQuad(tile.texture), UvOf(tile), fpVector2(left, top), fpVector2(right, bottom),
              z);
}

// The piece of a cell, its neighbours read through at(dx, dy).
template <typename Read> FogPiece Classify(const Read& at)
{
    FogPiece piece;
    const uint32_t cell = at(0, 0);
    if ((cell & kClearOfFog) != 0)
        return piece;
    const uint32_t up = at(0, -1), down = at(0, 1), left = at(-1, 0), right = at(1, 0);
    const uint32_t upLeft = at(-1, -1), upRight = at(1, -1), downLeft = at(-1, 1), downRight = at(1, 1);
    if (Marked(up) || Marked(down) || (Marked(left) && Marked(right)))
        return piece;
    const bool leftMarked = Marked(left) || Marked(upLeft) || Marked(downLeft);
    const bool rightMarked = Marked(right) || Marked(upRight) || Marked(downRight);
    if ((leftMarked && rightMarked) || ((cell & kNoHalves) != 0 && (leftMarked || rightMarked)))
        return piece;

    bool leftClosed = leftMarked;
    if (!leftClosed) {
        if (SlopeOf(upLeft) == 3 && Marked(at(-1, -2)))
            leftClosed = true;
        else if (SlopeOf(downLeft) == 1)
            leftClosed = Marked(at(-1, 2));
    }
    bool rightClosed = rightMarked;
    if (!rightClosed) {
        if (SlopeOf(upRight) == 7 && Marked(at(1, -2)))
            rightClosed = true;
        else if (SlopeOf(downRight) == 5)
            rightClosed = Marked(at(1, 2));
    }
    const bool half = leftClosed || rightClosed;
    if (half && ((up | down) & kNoHalves) != 0)
        return piece;

    // A diagonal needs a slope above or below, which most cells lack.
    if ((cell & kCornerCell) != 0 && ((up | down) & TileCell::kSlope) != 0 && !Marked(left) &&
        !Marked(right)) {
        const bool twoUp = Marked(at(0, -2));
        const bool twoDown = Marked(at(0, 2));
        const bool a = Marked(upLeft) || (twoUp && SlopeOf(up) == 7);
        const bool b = Marked(upRight) || (twoUp && SlopeOf(up) == 3);
        const bool e = Marked(downLeft) || (twoDown && SlopeOf(down) == 5);
        const bool f = Marked(downRight) || (twoDown && SlopeOf(down) == 1);
        const uint32_t middle = a || b ? up : down;
        if (int(a) + int(b) + int(e) + int(f) == 1 && (middle & TileCell::kSlope) != 0) {
            piece.shape = FogPiece::kDiagonal;
            piece.corner = f   ? FogPiece::kDownRight
                           : e ? FogPiece::kDownLeft
                           : b ? FogPiece::kUpRight
                               : FogPiece::kUpLeft;
            return piece;
        }
    }
    piece.shape = half ? FogPiece::kHalves : FogPiece::kFull;
    piece.leftClosed = leftClosed;
    piece.rightClosed = rightClosed;
    return piece;
}

} // namespace

uint32_t FogCell(const TileMapLayer& layer, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= layer.width || y >= layer.height)
        return 0;
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(layer.width);
    return index < layer.cells.size() ? layer.cells[index] : 0;
}

FogPiece ClassifyFogCell(const TileMapLayer& layer, int32_t x, int32_t y)
{
    return Classify([&](int32_t dx, int32_t dy) { return FogCell(layer, x + dx, y + dy); });
}

void DrawFogCells(QuadBatch& batch, const TileMapLayer& layer, const iRect& cells, const fpVector2& origin,
                  float z, const FogTileSet& tiles)
{
    const ptrdiff_t width = layer.width;
    // Cells whose neighbours (one column and two rows round them) all lie in the layer are read directly.
    const bool whole = layer.cells.size() >= static_cast<size_t>(std::max(layer.width, 0)) *
                                                 static_cast<size_t>(std::max(layer.height, 0));
    for (int32_t i = cells.y; i < cells.y + cells.height; ++i)
        for (int32_t j = cells.x; j < cells.x + cells.width; ++j) {
            FogPiece piece;
            if (whole && j >= 1 && j < layer.width - 1 && i >= 2 && i < layer.height - 2) {
                const uint32_t* at = layer.cells.data() + j + i * width;
                piece = Classify([at, width](int32_t dx, int32_t dy) { return at[dx + dy * width]; });
            } else {
                piece = ClassifyFogCell(layer, j, i);
            }
            if (piece.shape == FogPiece::kNone)
                continue;
            const float x = origin.x + static_cast<float>(j) * kCellWidth;
            const float top = origin.y + (static_cast<float>(i) - 0.5f) * kCellHeight;
            const float bottom = origin.y + (static_cast<float>(i) + 1.5f) * kCellHeight;
            const float left = x - 0.25f * kCellWidth;
            const float right = x + 1.25f * kCellWidth;
            switch (piece.shape) {
            case FogPiece::kDiagonal:
                if (const TextureRef* diagonal = tiles.diagonals[piece.corner])
                    AddFogQuad(batch, *diagonal, left, right, top, bottom, z);
                break;
            case FogPiece::kHalves:
                if (!tiles.halfSoft)
                    break;
                if (!piece.leftClosed)
                    AddFogQuad(batch, *tiles.halfSoft, left, x + 0.75f * kCellWidth, top, bottom, z);
                if (!piece.rightClosed)
                    AddFogQuad(batch, *tiles.halfSoft, x + 0.25f * kCellWidth, right, top, bottom, z);
                break;
            case FogPiece::kFull:
                if (tiles.soft)
                    AddFogQuad(batch, *tiles.soft, left, right, top, bottom, z);
                break;
            case FogPiece::kNone:
                break;
            }
        }
}

} // namespace vek
