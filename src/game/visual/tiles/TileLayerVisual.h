#pragma once

#include "engine/foundation/math/fpRect.h"
#include "game/visual/tiles/BinTree2D.h"
#include "game/visual/tiles/TextureSpan.h"
#include "game/visual/tiles/TileCoordinateList.h"
#include "game/visual/tiles/TileDecals.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2DynamicTree;

namespace vek {

class FringeSet;
class LightOverlayBatch;
class TileMap;
class Visualizer;
struct DrawContext;
struct TileMapVisual;

// One layer of a ship's visual: its prebuilt spans and their tree.
struct TileLayerVisual
{
    using SpanTree = BinTree2D<const TextureSpan*>;

    // Not owned.
    TileMap* tileMap = nullptr;
    TileMapVisual* owner = nullptr;
    int32_t layerIndex = 0;
    // Light sprites only: no spans, and the world gathering passes it by.
    bool lightLayer = false;
    // The foreground layer, which carries the ladders.
    bool collisionLayer = false;
    std::vector<TextureSpan> spans;
    // Over the spans; null before the first rebuild and for a layer without spans.
    std::shared_ptr<SpanTree> spanTree;
    // Of the layer's tile set; null for a layer without cells.
    std::shared_ptr<const TileCoordinateList> coordinates;
    // Null when the tile set names none.
    std::shared_ptr<FringeSet> fringeSet;
    std::vector<SpriteDecal> spriteDecals;
    std::vector<CharacterDecal> characterDecals;
    std::vector<DecalRecord> decalRecords;
    // Over the decals' bounds in metres (pixels / 120), the user value a record index; null without decals.
    std::shared_ptr<b2DynamicTree> spriteDecalTree;
    std::shared_ptr<b2DynamicTree> characterDecalTree;

    // The spans whose rectangle overlaps the view (map-local pixels) strictly, ladders first and then by
    // texture, into the batch; what does not fit is dropped.
    void DrawSpans(LightOverlayBatch& batch, const fpRect& view,
                   std::vector<const TextureSpan*>& scratch) const;
    // The decals of every layer of the visual from the layers' source layers, with their trees.
    static void BuildDecals(Visualizer& visualizer, TileMapVisual& visual);
    // The spans and fringes into the visualizer's light batch, between its begin and end.
    static void Draw(Visualizer& visualizer, DrawContext& context, const TileLayerVisual& layer);
};

} // namespace vek
