// A ship layer's decals: built once from the patches placed on it, indexed for the view queries.
#include "game/visual/TileMapVisual.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/visual/Visualizer.h"
#include "game/world/tilemap/TileMap.h"

#include <boost/format.hpp>
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>

namespace vek {

namespace {

// The same scale as in QueryDecals. Should one change without the other, views would be compared
// with boxes of a different size.
constexpr float kMetresPerPixel = 1.0f / 120.0f;

b2AABB InMetres(const fpRect& rect)
{
    b2AABB box;
    box.lowerBound.Set(rect.x * kMetresPerPixel, rect.y * kMetresPerPixel);
    box.upperBound.Set(rect.Right() * kMetresPerPixel, rect.Bottom() * kMetresPerPixel);
    return box;
}

// A Box2D proxy carries a plain pointer, so the index itself is stored as the pointer's value.
// QueryDecals casts it back to a number instead of following it.
void* RecordValue(size_t index)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(index));
}

// Needs both decal vectors to be complete, because the records keep the addresses of their
// elements and a later growth would leave them dangling. Both trees share one numbering: with 3
// sprites and 2 characters the sprite tree holds 0 to 2 and the character tree 3 and 4.
void IndexDecals(TileLayerVisual& layer)
{
    layer.spriteDecalTree = std::make_shared<b2DynamicTree>();
    layer.characterDecalTree = std::make_shared<b2DynamicTree>();
    layer.decalRecords.clear();
    layer.decalRecords.reserve(layer.spriteDecals.size() + layer.characterDecals.size());
    for (const SpriteDecal& decal : layer.spriteDecals) {
        // The size before the push is the index that the record is about to get.
        layer.spriteDecalTree->CreateProxy(InMetres(decal.bounds), RecordValue(layer.decalRecords.size()));
        layer.decalRecords.push_back({&decal, nullptr});
    }
    for (CharacterDecal& decal : layer.characterDecals) {
        // The proxy is kept because a character's bounds can change later, and MoveDecalProxies
        // needs it to find the leaf.
        decal.proxy = layer.characterDecalTree->CreateProxy(InMetres(decal.bounds),
                                                            RecordValue(layer.decalRecords.size()));
        layer.decalRecords.push_back({nullptr, &decal});
    }
    // An empty tree has no leaf to make a root from, so it is not rebuilt. The rebuild keeps the
    // leaves' ids, so the stored proxies stay valid.
    if (!layer.spriteDecals.empty())
        layer.spriteDecalTree->RebuildBottomUp();
    if (!layer.characterDecals.empty())
        layer.characterDecalTree->RebuildBottomUp();
}

} // namespace

void MoveDecalProxies(const TileLayerVisual& layer, const std::vector<int32_t>& hits)
{
    // Hits on sprites have no character and are passed over. A character that is not among the
    // hits keeps its old box in the tree.
    for (const int32_t index : hits)
        if (const CharacterDecal* decal = layer.decalRecords[static_cast<size_t>(index)].character)
            layer.characterDecalTree->MoveProxy(decal->proxy, InMetres(decal->bounds), b2Vec2_zero);
}

// Appends to the decal vectors without clearing them, so it must run once per visual;
// TileMapVisual::Create calls it just for a newly made one.
void TileLayerVisual::BuildDecals(Visualizer& visualizer, TileMapVisual& visual)
{
    const TileMap& map = *visual.tileMap;
    const fpRect screen = Screen::GetCount() > 0 ? Screen::Get(0).visibleRect : fpRect();
    const auto missing = [&](const char* what, const std::string& name) {
        // The set belongs to the visualizer, so a missing name is logged once however many decals
        // or ships use it.
        if (visualizer.m_reportedDecals.insert(name).second)
            LogHandler::Log(
                LogChannel::kAssets, LogHandler::kWarning,
                (boost::format("Visualizer: no %1% \"%2%\" for a ship's decal, which is left out") % what %
                 name)
                    .str());
    };
    for (TileLayerVisual& layerVisual : visual.layers) {
        const TileMapLayer& layer = *map.layers[static_cast<size_t>(layerVisual.layerIndex)];
        bool any = false;
        for (const SourceLayer& source : layer.sourceLayers) {
            if (!source.layer)
                continue;
            const Patchset::Layer& group = *source.layer;
            // Tiles are 120 by 60 pixels: with no layer offset, a source at tile (2, 3) starts at
            // (240, 180), and an item at (10, 5) in it lands on (250, 185).
            const fpVector2 base(layer.pixelOffset.x + 120.0f * static_cast<float>(source.tilePosition.x),
                                 layer.pixelOffset.y + 60.0f * static_cast<float>(source.tilePosition.y));
            for (const Patchset::Decal& item : group.decals) {
                DecalPlacement placement{base + item.position, item.scale, item.origin, item.rotation,
                                         group.depth};
                const std::string name(item.assetName.view());
                if (item.kind == Patchset::Decal::KindType::RigidCharacter) {
                    if (layerVisual.lightLayer)
                        continue;
                    CharacterDecal decal;
                    if (!MakeCharacterDecal(name, visualizer.m_characters, item.serialId, placement,
                                            item.color, false, std::string(item.animationName.view()),
                                            item.timeScale, screen, decal)) {
                        missing("character", name);
                        continue;
                    }
                    const fpRect& b = decal.bounds;
                    // The depth grows or shrinks the bounds evenly on both sides, so their centre
                    // is also the centre of the unexpanded box.
                    decal.environmentNumber =
                        EnvironmentNumberAt(map, fpVector2(b.x + b.width / 2.0f, b.y + b.height / 2.0f));
                    layerVisual.characterDecals.push_back(std::move(decal));
                } else {
                    SpriteDecal decal;
                    if (!MakeSpriteDecal(name, visualizer.m_assets, item.serialId, placement, item.color,
                                         static_cast<uint8_t>(visual.slot), layerVisual.lightLayer, screen,
                                         decal)) {
                        missing("texture", name);
                        continue;
                    }
                    const fpRect& b = decal.bounds;
                    const uint32_t environment = static_cast<uint32_t>(
                        EnvironmentNumberAt(map, fpVector2(b.x + b.width / 2.0f, b.y + b.height / 2.0f)));
                    // The builder left just the slot in colour2; the environment number, held to 0
                    // to 255, goes into the top byte. Slot 3 with environment 18 gives 0x12000003.
                    for (LightOverlayVertex& vertex : decal.quad.vertices)
                        vertex.color2 = (vertex.color2 & 0x00FFFFFFu) | environment << 24;
                    layerVisual.spriteDecals.push_back(std::move(decal));
                }
                any = true;
            }
        }
        // Done once all source layers have been read, when the vectors no longer grow. A layer
        // without decals keeps null trees.
        if (any)
            IndexDecals(layerVisual);
    }
}

} // namespace vek
