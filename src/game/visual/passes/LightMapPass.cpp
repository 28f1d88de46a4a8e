// The world pass's last step: the lights and the fog of war into the light target.
#include "game/visual/Visualizer.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/view/Camera.h"
#include "game/visual/passes/FogTiles.h"
#include "game/visual/tiles/FringeDrawing.h"
#include "game/world/tilemap/TileMap.h"

#include <boost/format.hpp>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <functional>

namespace vek {

namespace {

constexpr float kLightDepth = 1000.0f;
constexpr float kUnitDepth = 1024.0f;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// White with no alpha: multiplied in, it keeps the colour and clears the alpha.
constexpr uint32_t kClearAlpha = 0x00FFFFFFu;

// The camera and target the pass borrows, given back as the frame had them.
class BorrowedBatches
{
public:
    // Both batches must exist, as their cameras are copied here; RenderLightMap checks that first.
    explicit BorrowedBatches(DrawContext& context)
        : m_context(context), m_quads(context.quadBatch->GetCamera()),
          m_primitives(context.primitiveBatch->GetCamera())
    {
    }
    ~BorrowedBatches()
    {
        m_context.quadBatch->SetCamera(m_quads);
        m_context.primitiveBatch->SetCamera(m_primitives);
        // Before the frame's screens (no screen index), the window's framebuffer is the first screen's.
        const int32_t screen = m_context.screenIndex >= 0 ? m_context.screenIndex : 0;
        if (screen < Screen::GetCount())
            BindDefaultFramebuffer(Screen::Get(screen));
    }
    BorrowedBatches(const BorrowedBatches&) = delete;
    BorrowedBatches& operator=(const BorrowedBatches&) = delete;

private:
    DrawContext& m_context;
    Camera m_quads;
    Camera m_primitives;
};

} // namespace

// The lights are added up first, over black; then the alpha is wiped and the fog written into it,
// so one target carries the light in its colour and the fog in its alpha. The steps share the quad
// batch, and each ends its batch before the next changes camera or blend mode.
void Visualizer::RenderLightMap(DrawContext& context)
{
    if (!m_lightTarget || !context.quadBatch || !context.primitiveBatch)
        return;
    // Lives to the end of the function, so the cameras and the framebuffer come back only after
    // the last batch has ended.
    const BorrowedBatches borrowed(context);
    QuadBatch& quads = *context.quadBatch;
    RenderTarget::Bind(*m_lightTarget, true);
    ClearFramebuffer(m_lightTarget, true, kOpaqueBlack, false);

    quads.SetCamera(
        Camera::CreateOrtho(fpMatrix4::Identity(), m_marginRect, true, -kLightDepth, kLightDepth));
    quads.Begin(kBlendAdditive, fpMatrix4::Identity());
    // Emptied once for all maps, unlike the sprites, whose vertices still need the position of
    // their own map and so are drawn map by map.
    m_lightCharacters.clear();
    for (auto& [id, visual] : m_tileMapVisuals) {
        m_lightSprites.clear();
        for (const TileLayerVisual& layer : visual.layers)
            if (layer.lightLayer && layer.spriteDecalTree)
                CollectLightDecals(layer, m_marginRect, m_lightSprites, m_lightCharacters);
        // Brings decals of one physical texture together, which saves texture changes. Additive
        // blending gives the same sum in whatever order, and std::less orders unrelated pointers,
        // which a plain < does not promise.
        std::sort(m_lightSprites.begin(), m_lightSprites.end(),
                  [](const SpriteDecal* a, const SpriteDecal* b) {
                      return std::less<const PhysicalTexture*>()(a->texture.physical.get(),
                                                                 b->texture.physical.get());
                  });
        const fpVector2 at = visual.tileMap->currentPosition;
        for (const SpriteDecal* decal : m_lightSprites) {
            CommonQuad& quad = quads.AllocateQuad(decal->texture);
            // The vertices are relative to the map: with the map at x 500, a vertex at 30 lands at
            // 530. The depth is not shifted.
            for (size_t i = 0; i < 4; ++i) {
                const LightOverlayVertex& v = decal->quad.vertices[i];
                quad.vertices[i] = {v.x + at.x, v.y + at.y, v.z, v.color, v.u, v.v};
            }
        }
    }
    for (const CharacterDecal* decal : m_lightCharacters)
        decal->character->Draw(quads);
    for (const VisualTrail* trail : m_lightTrails)
        ProjectileTrails::DrawTrailStrip(*trail, quads);
    CountDropped(quads.End());

    // Particles need another blend mode and so a batch of their own. CollectLightDecals adds to
    // this list, so it is drawn only after the loop over the maps.
    if (!m_lightParticles.empty()) {
        quads.Begin(kBlendAdditivePremultiplied, fpMatrix4::Identity());
        for (const ParticleEffect* effect : m_lightParticles)
            effect->Draw(quads);
        CountDropped(quads.End());
    }

    CommonPrimitiveBatch& primitives = *context.primitiveBatch;
    // With a camera of 0 to 1 the unit square below covers the whole target, whatever its size.
    primitives.SetCamera(Camera::CreateOrtho(fpMatrix4::Identity(), fpRect(0.0f, 0.0f, 1.0f, 1.0f), true,
                                             -kUnitDepth, kUnitDepth));
    primitives.Begin(kBlendMultiplicative, 0, fpMatrix4::Identity());
    primitives.AddFilledRect(fpRect(0.0f, 0.0f, 1.0f, 1.0f), kClearAlpha);
    primitives.End();
    quads.SetCamera(Camera::CreateOrtho(fpMatrix4::Identity(), m_viewRect, true, -kLightDepth, kLightDepth));
    // The largest alpha wins instead of the sum, so the overlapping quads of neighbouring fog
    // cells do not thicken each other. This needs the alpha wiped first: the clear to opaque black
    // left it full, and no fog could exceed that.
    quads.Begin(kBlendMaxAlpha, fpMatrix4::Identity());
    for (const auto& [id, visual] : m_tileMapVisuals)
        for (const TileLayerVisual& layer : visual.layers)
            if (layer.collisionLayer)
                DrawFogTiles(context, layer);
    CountDropped(quads.End());
}

// Appends pointers to the decals, not copies, so the decals must stay in place until
// RenderLightMap has drawn them. The layer must have a sprite tree, which the caller checks; a
// character tree is optional.
void Visualizer::CollectLightDecals(const TileLayerVisual& layer, const fpRect& rect,
                                    std::vector<const SpriteDecal*>& sprites,
                                    std::vector<const CharacterDecal*>& characters)
{
    const fpVector2 at = layer.tileMap->currentPosition;
    m_decalHits.clear();
    QueryDecals(*layer.spriteDecalTree, rect, at, m_decalHits);
    for (const int32_t index : m_decalHits)
        if (const SpriteDecal* sprite = layer.decalRecords[static_cast<size_t>(index)].sprite)
            sprites.push_back(sprite);
    if (!layer.characterDecalTree)
        return;
    m_decalHits.clear();
    QueryDecals(*layer.characterDecalTree, rect, at, m_decalHits);
    m_emitters.clear();
    for (const int32_t index : m_decalHits) {
        const CharacterDecal* decal = layer.decalRecords[static_cast<size_t>(index)].character;
        if (!decal || !decal->character)
            continue;
        characters.push_back(decal);
        RigidCharacterFactory::CollectEmitters(*decal->character, m_emitters);
    }
    // On a light layer everything gives light, lit or not.
    for (const CollectedEmitter& emitter : m_emitters)
        m_lightParticles.push_back(emitter.effect);
}

void Visualizer::DrawFogTiles(DrawContext& context, const TileLayerVisual& layer)
{
    const TileMap& map = *layer.tileMap;
    const TileMapLayer& cells = *map.layers[static_cast<size_t>(layer.layerIndex)];
    const fpVector2 origin = cells.pixelOffset + map.currentPosition;
    FogTileSet tiles;
    tiles.soft = &m_fogTiles[kFogSoft];
    tiles.halfSoft = &m_fogTiles[kFogHalfSoft];
    // The corner itself is the index, because DrawFogCells looks the tile up by piece.corner.
    tiles.diagonals[FogPiece::kDownRight] = &m_fogTiles[kFogDiagonal];
    tiles.diagonals[FogPiece::kDownLeft] = &m_fogTiles[kFogDiagonalMirroredU];
    tiles.diagonals[FogPiece::kUpRight] = &m_fogTiles[kFogDiagonalMirroredV];
    tiles.diagonals[FogPiece::kUpLeft] = &m_fogTiles[kFogDiagonalMirroredBoth];
    // The margin of 1 takes in the cells just outside the rectangle: a fog quad reaches a quarter
    // cell sideways and half a cell up and down beyond its own cell, so theirs can still show.
    DrawFogCells(*context.quadBatch, cells, GetLayerTileRect(cells, map.currentPosition, true, 1), origin,
                 cells.depth, tiles);
}

iRect Visualizer::GetLayerTileRect(const TileMapLayer& layer, const fpVector2& drawPosition, bool clamp,
                                   int32_t margin) const
{
    return LayerTileRect(m_viewRect, layer, drawPosition, clamp, margin);
}

// Adds to the total on each call but logs only the first drop: after drops of 12 and 5 the total
// is 17 and the message says 12.
void Visualizer::CountDropped(int32_t quads)
{
    if (quads <= 0)
        return;
    m_droppedQuads += quads;
    if (m_droppedReported)
        return;
    m_droppedReported = true;
    LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning,
                    (boost::format("Visualizer: a full batch dropped %1% quads; this battle draws more than "
                                   "its batches hold (further drops are not reported)") %
                     quads)
                        .str());
}

} // namespace vek
