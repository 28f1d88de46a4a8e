/*
 * Draws one tile layer by copying its prebuilt spans into the visualizer's light batch, then
 * laying the tile set's fringes over them. Draw shifts the view into map-local pixels, and
 * DrawSpans queries the span tree with it, sorts the hits and adds them. The visualizer's scratch
 * list is reused between layers.
 */
#include "game/visual/tiles/TileLayerVisual.h"

#include "engine/graphics/batches/LightOverlayBatch.h"
#include "game/visual/Culling.h"
#include "game/visual/FringeSet.h"
#include "game/visual/Visualizer.h"
#include "game/visual/tiles/FringeDrawing.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <functional>

namespace vek {

void TileLayerVisual::DrawSpans(LightOverlayBatch& batch, const fpRect& view,
                                std::vector<const TextureSpan*>& scratch) const
{
    if (!spanTree)
        return;
    scratch.clear();
    spanTree->Query(view, scratch);
    std::sort(scratch.begin(), scratch.end(), [](const TextureSpan* a, const TextureSpan* b) {
        // Ladders come before other spans; within each group, spans sharing a physical texture end
        // up next to each other.
        if (a->isLadder != b->isLadder)
            return a->isLadder;
        return std::less<const PhysicalTexture*>()(a->texture.physical.get(), b->texture.physical.get());
    });
    for (const TextureSpan* span : scratch)
        if (OverlapsStrictly(span->rect, view))
            batch.AddQuads(span->texture, span->quads);
}

void TileLayerVisual::Draw(Visualizer& visualizer, DrawContext& /*context*/, const TileLayerVisual& layer)
{
    if (!visualizer.m_lightBatch)
        return;
    const fpRect& view = visualizer.m_viewRect;
    const fpVector2 at = layer.tileMap->currentPosition;
    LightOverlayBatch& batch = *visualizer.m_lightBatch;
    // With the view at x 500 and the ship at 300, the spans are searched from x 200.
    layer.DrawSpans(batch, fpRect(view.x - at.x, view.y - at.y, view.width, view.height),
                    visualizer.m_spanScratch);
    // Until the fringe set has loaded, the layer shows its spans alone.
    if (!layer.fringeSet || layer.fringeSet->GetLoadState() != Asset::kLoaded)
        return;
    const TileMapLayer& cells = *layer.tileMap->layers[static_cast<size_t>(layer.layerIndex)];
    DrawFringes(batch, *layer.fringeSet, *layer.tileMap, cells, LayerTileRect(view, cells, at, true, 1),
                fpVector3(cells.pixelOffset.x + at.x, cells.pixelOffset.y + at.y, cells.depth));
}

} // namespace vek
