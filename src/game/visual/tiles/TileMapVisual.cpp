/*
 * Sets up and refreshes what is drawn for one tile map. Create registers the visual under the
 * map's id, gives it a slot and links each layer to its coordinates, fringe set and decals, but
 * builds no spans. Rebuild makes the spans and their trees from the map's cells and ladders, so it
 * has to run before a layer has any to draw. DrawHull puts the border quads and front decals into
 * the light batch.
 */
#include "game/visual/TileMapVisual.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/visual/Culling.h"
#include "game/visual/FringeSet.h"
#include "game/visual/Visualizer.h"
#include "game/visual/tiles/TileSpans.h"
#include "game/world/World.h"
#include "game/world/entities/Ladder.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>

namespace vek {

namespace {

// The physics category of ladders.
constexpr uint32_t kLadderCategory = 8;
// Below this a span tree's nodes would hold too little to be worth their visit.
constexpr float kMinimumNodeSize = 60.0f;

fpRect FirstScreenRect()
{
    return Screen::GetCount() > 0 ? Screen::Get(0).visibleRect : fpRect();
}

} // namespace

TileMapVisual::TileMapVisual(TileMap& map, int32_t visualSlot) : tileMap(&map), slot(visualSlot) {}

// The lowest free slot from 1 up: with 1, 2 and 4 in use it gives 3. Slot 0 is not handed out, as
// DrawHull uses it for decals that are already moved.
int32_t TileMapVisual::PickSlot(const std::vector<int32_t>& used)
{
    for (int32_t candidate = 1; candidate < kSlotCount; ++candidate)
        if (std::find(used.begin(), used.end(), candidate) == used.end())
            return candidate;
    LogHandler::Log(LogChannel::kAssets, LogHandler::kError,
                    "Visualizer: more ships than offset slots; the newest shares slot 1");
    return 1;
}

TileMapVisual& TileMapVisual::Create(Visualizer& visualizer, TileMap& map)
{
    std::vector<int32_t> used;
    for (const auto& [id, visual] : visualizer.m_tileMapVisuals)
        used.push_back(visual.slot);
    // A map id that already has a visual keeps it, slot included, and the slot just picked goes
    // unused.
    const auto [at, made] = visualizer.m_tileMapVisuals.try_emplace(map.Id, map, PickSlot(used));
    TileMapVisual& visual = at->second;
    if (!made)
        return visual;
    // Sized once before the loop, so the references taken to its elements stay valid.
    visual.layers.resize(map.layers.size());
    for (size_t i = 0; i < map.layers.size(); ++i) {
        const TileMapLayer& layer = *map.layers[i];
        TileLayerVisual& layerVisual = visual.layers[i];
        layerVisual.tileMap = &map;
        layerVisual.owner = &visual;
        layerVisual.layerIndex = static_cast<int32_t>(i);
        layerVisual.lightLayer = layer.light;
        layerVisual.collisionLayer = layerVisual.layerIndex == map.foregroundLayerIndex;
        if (layer.cells.empty() || !layer.tileset)
            continue;
        // The first layer with this tile set path builds the list; later ones, of other ships too,
        // share it.
        auto& cached = visualizer.m_tileCoordinates[layer.tileset->GetPath()];
        if (!cached)
            cached = std::make_shared<const TileCoordinateList>(
                TileCoordinateList::Build(*layer.tileset, visualizer.m_assets));
        layerVisual.coordinates = cached;
        if (!layer.tileset->GetFringeSet().empty())
            layerVisual.fringeSet = visualizer.m_assets.Get<FringeSet>(
                const_string_ref("Tiles/" + layer.tileset->GetFringeSet()));
    }
    TileLayerVisual::BuildDecals(visualizer, visual);
    return visual;
}

void TileMapVisual::DrawHull(Visualizer& visualizer, const TileMapVisual& visual)
{
    if (!visualizer.m_lightBatch)
        return;
    LightOverlayBatch& batch = *visualizer.m_lightBatch;
    const fpRect& view = visualizer.m_viewRect;
    const fpVector2 at = visual.tileMap->currentPosition;
    // The quads stay map-local and are culled against a view moved the other way; the slot tells
    // them which ship they belong to.
    DrawHullQuads(batch, visual.hull, fpRect(view.x - at.x, view.y - at.y, view.width, view.height),
                  static_cast<uint8_t>(visual.slot));
    // The decals carry the draw position themselves.
    batch.SetEnvironment(0);
    batch.SetSlot(0);
    for (const HullDecal& decal : visual.hull.frontDecals)
        DrawHullDecal(batch, decal, at, view);
}

// Replaces the spans and tree of every layer. It indexes the map's layers by the indices stored in
// Create, so those layers must still exist.
void TileMapVisual::Rebuild(Visualizer& visualizer, TileMapVisual& visual)
{
    TileMap& map = *visual.tileMap;
    const fpRect screen = FirstScreenRect();
    const uint8_t slot = static_cast<uint8_t>(visual.slot);
    for (TileLayerVisual& layerVisual : visual.layers) {
        layerVisual.spans.clear();
        // The tree points into the span list, so it goes whenever the list is emptied.
        layerVisual.spanTree.reset();
        const TileMapLayer& layer = *map.layers[static_cast<size_t>(layerVisual.layerIndex)];
        if (!layerVisual.lightLayer && layerVisual.coordinates && !layer.cells.empty())
            BuildTileSpans(map, layer, *layerVisual.coordinates, slot, screen, layerVisual.spans);
        if (layerVisual.collisionLayer && layerVisual.coordinates) {
            const PhysicsBody& body = map.Body;
            const fpVector2 corner = body.GetPosition() + body.BoxOrigin;
            std::vector<Entity*> found;
            visualizer.m_world.Physics.GetObjectsInRect(
                fpRect(corner.x, corner.y, body.BoxSize.x, body.BoxSize.y), kLadderCategory, found);
            for (Entity* entity : found) {
                // The rectangle may also touch another ship's ladders, so only those whose parent
                // is this map are kept.
                if (entity->Type != EntityType::Ladder || entity->ParentMapId != static_cast<int32_t>(map.Id))
                    continue;
                const Ladder& ladder = static_cast<const Ladder&>(*entity);
                // The offset is relative to the body: a ladder at (12, 9) on a body at (10, 5)
                // gives (2, 4).
                AddLadderSpans(map, *layerVisual.coordinates, slot,
                               ladder.Body.GetPosition() - body.GetPosition(), ladder.Length,
                               layerVisual.spans);
            }
        }
        if (layerVisual.spans.empty())
            continue;
        // The list is not empty here, so the root can start from a real span and grow until it
        // covers them all.
        fpRect root = layerVisual.spans.front().rect;
        for (const TextureSpan& span : layerVisual.spans)
            root = UnionOf(root, span.rect);
        // Half the screen's height, but at least the minimum: a height of 1080 gives 540, one of
        // 100 gives 60 rather than 50.
        auto tree = std::make_shared<TileLayerVisual::SpanTree>(
            root, std::max(kMinimumNodeSize, screen.height / 2.0f));
        // Inserted only now that the list is complete, since growing it could move the spans and
        // leave the tree with stale pointers.
        for (const TextureSpan& span : layerVisual.spans)
            tree->Insert(&span, span.rect);
        layerVisual.spanTree = std::move(tree);
    }
}

} // namespace vek
