/*
 * Turns the fog pieces of a rectangle of cells into textured quads. The tiles are first reduced to
 * a texture and uv corners, FogRows then sorts the whole rectangle in its constructor, and its
 * ForEach hands back, row by row, the cells that have a piece. The shape of a piece picks the tile
 * and the extent of its quads. Nothing is kept between draws, so a changed layer shows in the next
 * one.
 */
#include "game/visual/passes/FogTiles.h"

#include "engine/graphics/batches/QuadBatch.h"
#include "game/visual/TextureRef.h"
#include "game/world/tilemap/TileMapLayer.h"

namespace vek {

namespace {

constexpr float kCellWidth = 120.0f;
constexpr float kCellHeight = 60.0f;

// A fog tile's texture and the uv corners WriteQuad would give it, worked out once per draw: the fog of a
// whole ship is thousands of quads of a few tiles.
struct FogTile
{
    explicit FogTile(const TextureRef* tile)
    {
        // A missing or empty tile leaves the texture null, and AddFogQuad then draws nothing for
        // it.
        if (!tile || tile->texture.IsEmpty())
            return;
        const fpRect uv(tile->left, tile->top, tile->right - tile->left, tile->bottom - tile->top);
        texture = &tile->texture;
        u0 = uv.x;
        u1 = uv.Right();
        v0 = uv.y;
        v1 = uv.Bottom();
    }

    const Texture* texture = nullptr;
    float u0 = 0.0f, u1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
};

void AddFogQuad(QuadBatch& batch, const FogTile& tile, float left, float right, float top, float bottom,
                float z)
{
    if (!tile.texture)
        return;
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    CommonQuad& quad = batch.AllocateQuad(*tile.texture);
    quad.vertices[0] = {left, top, z, kWhite, tile.u0, tile.v0};
    quad.vertices[1] = {left, bottom, z, kWhite, tile.u0, tile.v1};
    quad.vertices[2] = {right, top, z, kWhite, tile.u1, tile.v0};
    quad.vertices[3] = {right, bottom, z, kWhite, tile.u1, tile.v1};
}

} // namespace

void DrawFogCells(QuadBatch& batch, const TileMapLayer& layer, const iRect& cells, const fpVector2& origin,
                  float z, const FogTileSet& tiles)
{
    const FogTile soft(tiles.soft), halfSoft(tiles.halfSoft);
    const FogTile diagonals[] = {FogTile(tiles.diagonals[0]), FogTile(tiles.diagonals[1]),
                                 FogTile(tiles.diagonals[2]), FogTile(tiles.diagonals[3])};
    const FogRows rows(layer, cells);
    for (int32_t i = cells.y; i < cells.y + cells.height; ++i) {
        // Row 2 runs from 120 to 180 below the origin and its quad from 90 to 210, so it overlaps
        // the rows above and below by half a cell.
        const float top = origin.y + (static_cast<float>(i) - 0.5f) * kCellHeight;
        const float bottom = origin.y + (static_cast<float>(i) + 1.5f) * kCellHeight;
        rows.ForEach(i, [&](int32_t j, const FogPiece& piece) {
            const float x = origin.x + static_cast<float>(j) * kCellWidth;
            const float left = x - 0.25f * kCellWidth;
            const float right = x + 1.25f * kCellWidth;
            switch (piece.shape) {
            case FogPiece::kDiagonal:
                AddFogQuad(batch, diagonals[piece.corner], left, right, top, bottom, z);
                break;
            case FogPiece::kHalves:
                // A half is two thirds as wide as a full quad: for a cell at x 0 the left one
                // covers -30 to 90 and the right one 30 to 150, so they overlap in the middle.
                if (!piece.leftClosed)
                    AddFogQuad(batch, halfSoft, left, x + 0.75f * kCellWidth, top, bottom, z);
                if (!piece.rightClosed)
                    AddFogQuad(batch, halfSoft, x + 0.25f * kCellWidth, right, top, bottom, z);
                break;
            case FogPiece::kFull:
                AddFogQuad(batch, soft, left, right, top, bottom, z);
                break;
            case FogPiece::kNone:
                break;
            }
        });
    }
}

} // namespace vek
