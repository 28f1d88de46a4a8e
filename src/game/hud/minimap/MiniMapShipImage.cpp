/*
 * Paints a ship's foreground tiles as minimap cells into a render target and then blends its
 * static icons over them. For each tile, its own word and those of its four direct neighbours go
 * to MiniMapCells::PaintFor, whose answer picks a texture and its mirroring, and AddCell turns
 * that into a quad. The camera spans the target in cell units, so tiles and icons share one
 * coordinate system in which a tile is one unit wide and high.
 */
#include "game/hud/minimap/MiniMapShipImage.h"

#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/view/Camera.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

namespace vek {
namespace {

// A neighbour beyond the layer is open space.
uint32_t WordAt(const TileMapLayer& layer, int32_t x, int32_t y)
{
    return layer.Contains({x, y}) ? layer.cells[static_cast<size_t>(x + y * layer.width)]
                                  : TileCell::kOutsideHull;
}

MiniMapCells::Neighbourhood NeighbourhoodAt(const TileMapLayer& layer, int32_t x, int32_t y)
{
    MiniMapCells::Neighbourhood cell;
    cell.own = WordAt(layer, x, y);
    cell.up = WordAt(layer, x, y - 1);
    cell.left = WordAt(layer, x - 1, y);
    cell.right = WordAt(layer, x + 1, y);
    cell.down = WordAt(layer, x, y + 1);
    // True on the outermost rows and columns, where at least one of the four neighbours lies
    // beyond the layer and was read as kOutsideHull.
    cell.onEdge = x == 0 || y == 0 || x == layer.width - 1 || y == layer.height - 1;
    return cell;
}

void AddCell(QuadBatch& batch, const Texture& texture, const fpRect& cell, const MiniMapCells::Paint& paint)
{
    fpRect texels = texture.region;
    // Mirroring flips the texels and leaves the quad in place: a region at x 10 with width 8
    // becomes x 18 with width -8 and is read right to left.
    if (paint.mirrorX)
        texels = fpRect(texels.Right(), texels.y, -texels.width, texels.height);
    if (paint.mirrorY)
        texels = fpRect(texels.x, texels.Bottom(), texels.width, -texels.height);
    if (batch.IsFull())
        batch.End();
    batch.AddTextureRect(texture, cell, texels, ColorWhite(), 0.0f);
}

} // namespace

void PaintShipImage(const TileMap& map, RenderTarget& target, const MiniMapCells::CellSize& cellSize,
                    const MiniMapCellTextures& looks, const std::vector<MiniMapStaticIcon>& icons,
                    const std::function<bool(const GameObject&)>& hidden, QuadBatch& batch)
{
    const TileMapLayer* layer = map.GetForegroundLayer();
    // Cleared before the layer is tested, so a ship without a foreground layer gets an empty image
    // instead of keeping what the target held before.
    ClearFramebuffer(&target, true, 0u, false);
    if (!layer)
        return;
    // The target's extent in cells: 640 texels at 8 texels per cell give a view 80 units wide.
    const fpVector2 size(static_cast<float>(target.GetSize().x) / cellSize.texels.x,
                         static_cast<float>(target.GetSize().y) / cellSize.texels.y);
    batch.GetCamera() = Camera::CreateOrtho(fpMatrix4::Identity(), fpRect(0.0f, 0.0f, size.x, size.y), true,
                                            -1024.0f, 1024.0f);
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    const fpVector2 offset(static_cast<float>(layer->tileOffset.x), static_cast<float>(layer->tileOffset.y));
    for (int32_t y = 0; y < layer->height; ++y)
        for (int32_t x = 0; x < layer->width; ++x) {
            const MiniMapCells::Paint paint = MiniMapCells::PaintFor(NeighbourhoodAt(*layer, x, y));
            if (paint.look == MiniMapCells::Look::None)
                continue;
            const Texture& texture = looks[static_cast<size_t>(paint.look)];
            if (texture.IsEmpty())
                continue;
            AddCell(batch, texture,
                    fpRect(offset.x + static_cast<float>(x), offset.y + static_cast<float>(y), 1.0f, 1.0f),
                    paint);
        }
    const fpVector2 ship = map.Body.GetPosition();
    for (const MiniMapStaticIcon& icon : icons) {
        // The predicate is asked last, so it sees just the icons that stand on this ship and have
        // a texture.
        if (icon.object->ParentMapId != static_cast<int32_t>(map.Id) || icon.texture.IsEmpty() ||
            hidden(*icon.object))
            continue;
        const fpVector2 natural = icon.texture.GetNaturalSize();
        const fpVector2 local = icon.object->Body.GetPosition() - ship;
        const fpVector2 at(local.x / kTileWidth, local.y / kTileHeight);
        // An icon takes a cell for each 18 texels of width and 9 of height. One of 36 by 18 covers
        // 2 by 2 cells, from at.x - 1 to at.x + 1 and from at.y - 2 down to at.y.
        const fpRect cell(at.x - natural.x / 36.0f, at.y - natural.y / 9.0f, natural.x / 18.0f,
                          natural.y / 9.0f);
        AddCell(batch, icon.texture, cell, {});
    }
    batch.End();
}

} // namespace vek
