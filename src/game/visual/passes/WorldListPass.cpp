// The lit world: the sorted draw list through the light batch, with the darkness of the fog laid over it.
#include "game/visual/Visualizer.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/ColorTextureOverlay.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/visual/passes/BeamStrip.h"

#include <span>

namespace vek {

namespace {

// The blend mode an entry needs of its batch.
int32_t BlendModeOf(const DrawEntry& entry)
{
    switch (entry.kind) {
    case DrawKind::Particles:
        return kBlendPremultiplied;
    case DrawKind::Beam:
        return kBlendAdditive;
    case DrawKind::Trail:
        // The trail's definition is read without a check, so a trail in the list must have one.
        return entry.Item<VisualTrail>().definition->BlendMode;
    default:
        return kBlendAlpha;
    }
}

// Has to name each kind for which BlendModeOf can answer something other than kBlendAlpha.
// DrawWorldList skips the mode check for the rest while in alpha mode, so a kind left out here
// could be drawn with the wrong blending.
bool NeedsOwnMode(DrawKind kind)
{
    return kind == DrawKind::Particles || kind == DrawKind::Trail || kind == DrawKind::Beam;
}

// The matrix holds its axes in rows and the translation in elements 12 to 14. The fourth column is
// dropped, so only matrices without projection survive the conversion.
AffineTransform ToAffine(const fpMatrix4& matrix)
{
    AffineTransform transform;
    transform.linear = {matrix.m[0], matrix.m[1], matrix.m[2], matrix.m[4], matrix.m[5],
                        matrix.m[6], matrix.m[8], matrix.m[9], matrix.m[10]};
    transform.translation = fpVector3(matrix.m[12], matrix.m[13], matrix.m[14]);
    return transform;
}

// Keeps the low 8 bits, so indices are expected to lie in 0 to 255; 256 would become 0.
uint8_t EnvironmentByte(int32_t environment)
{
    return static_cast<uint8_t>(environment);
}

} // namespace

// Smoke goes through the quad batch with the overlay effect, everything else through the light
// batch. Just one of the two is open at a time, and smokeBatch tells which.
void Visualizer::BeginWorldBatch(DrawContext& context, int32_t blendMode, bool smoke)
{
    if (smoke)
        context.quadBatch->Begin(blendMode, m_overlayEffect.get(), fpMatrix4::Identity());
    else
        m_lightBatch->Begin(blendMode, fpMatrix4::Identity());
}

// Keeps the order of m_drawList and groups neighbours into one batch as long as mode and batch
// stay the same. A hull, a smoke effect and another hull thus take three batches: light, quad,
// light.
void Visualizer::DrawWorldList(DrawContext& context)
{
    if (!m_lightBatch || !m_overlayEffect || !context.quadBatch)
        return;
    LightOverlayBatch& light = *m_lightBatch;
    int32_t mode = kBlendAlpha;
    bool smokeBatch = false;
    // Slot and environment stay set on the batch, so they are reset before the first entry.
    light.SetSlot(0);
    light.SetEnvironment(0);
    BeginWorldBatch(context, mode, smokeBatch);
    // Reads smokeBatch by reference, so it must be called before the flag changes; otherwise it
    // would end the batch that is not open.
    const auto endBatch = [&] { CountDropped(smokeBatch ? context.quadBatch->End() : light.End()); };
    for (const DrawEntry& entry : m_drawList) {
        // In alpha mode the light batch is the open one, since smoke needs premultiplied blending.
        // Kinds without a mode of their own can therefore go straight in.
        if (mode != kBlendAlpha || NeedsOwnMode(entry.kind)) {
            const int32_t required = BlendModeOf(entry);
            const bool smoke = entry.kind == DrawKind::Particles && entry.smoke;
            if (required != mode || smoke != smokeBatch) {
                endBatch();
                mode = required;
                smokeBatch = smoke;
                BeginWorldBatch(context, mode, smokeBatch);
            }
        }
        if (entry.kind != DrawKind::Darkness) {
            DrawWorldEntry(context, entry, smokeBatch);
            continue;
        }
        // Ending the batch first puts all earlier entries beneath the darkness. Later entries go
        // into a new batch and are drawn over it.
        endBatch();
        if (m_lightTarget) {
            QuadBatch& quads = *context.quadBatch;
            quads.Begin(kBlendAlpha, fpMatrix4::Identity());
            // The black tint removes the light colours, so only the alpha, the fog, darkens the
            // picture. The target is stretched over m_viewRect because RenderLightMap drew the fog
            // with a camera on that rectangle.
            quads.AddTextureRect(m_lightTarget->GetTexture(), m_viewRect, m_lightTarget->GetRect(),
                                 ColorBlack(), 0.0f);
            CountDropped(quads.End());
        }
        BeginWorldBatch(context, mode, smokeBatch);
    }
    endBatch();
}

// Adds one entry to the batch that is already open; smokeBatch must match the one BeginWorldBatch
// was given.
void Visualizer::DrawWorldEntry(DrawContext& context, const DrawEntry& entry, bool smokeBatch)
{
    LightOverlayBatch& light = *m_lightBatch;
    switch (entry.kind) {
    case DrawKind::TileLayer:
        TileLayerVisual::Draw(*this, context, entry.Item<TileLayerVisual>());
        break;
    case DrawKind::ObjectPart: {
        const PhysicalObjectVisual::Part& part = entry.Item<PhysicalObjectVisual::Part>();
        light.AddQuads(part.texture, std::span(&part.quad, 1));
        break;
    }
    case DrawKind::SpriteDecal: {
        const SpriteDecal& decal = entry.Item<SpriteDecal>();
        light.AddQuad(decal.quad, decal.texture);
        break;
    }
    case DrawKind::ObjectQuad: {
        const Texture& texture = entry.Item<PhysicalObjectVisual>().texture;
        const fpRect texels(0.0f, 0.0f, texture.region.width, texture.region.height);
        // Set just before the draw, since the batch keeps the value of whichever entry set it
        // last.
        light.SetEnvironment(EnvironmentByte(entry.environment));
        // The pivot is the middle of the picture, so the entry's transform places and turns it
        // about its centre. The transform must not be null for this kind.
        light.AddQuad(ToAffine(*entry.transform), texels,
                      fpVector2(texels.width / 2.0f, texels.height / 2.0f), texture, entry.colour, 0);
        break;
    }
    case DrawKind::Character:
        light.SetEnvironment(EnvironmentByte(entry.environment));
        entry.Item<RigidCharacter>().Draw(light);
        break;
    case DrawKind::Particles: {
        const ParticleEffect& effect = entry.Item<ParticleEffect>();
        const fpVector2 p = effect.position;
        fpMatrix4 scale = fpMatrix4::Identity();
        scale.m[0] = entry.scale.x;
        scale.m[5] = entry.scale.y;
        // Scales about the effect's own position instead of the world's origin. With the position
        // at 100 and scale 2, the translation is 100 - 200 = -100: point 100 stays at 100 and
        // point 110 moves to 120.
        scale.m[12] = p.x - p.x * entry.scale.x;
        scale.m[13] = p.y - p.y * entry.scale.y;
        scale.m[14] = entry.depth;
        light.SetEnvironment(EnvironmentByte(entry.environment));
        if (smokeBatch)
            effect.DrawTransformed(*context.quadBatch, scale);
        else
            effect.DrawTransformed(light, scale);
        break;
    }
    case DrawKind::Hull:
        TileMapVisual::DrawHull(*this, entry.Item<TileMapVisual>());
        break;
    case DrawKind::Trail:
        ProjectileTrails::DrawTrailRibbon(entry.Item<VisualTrail>(), light);
        break;
    case DrawKind::Beam:
        DrawBeamStrip(light, m_textures.shieldBeam, entry.Item<Beam>());
        break;
    // DrawWorldList handles this kind itself, because it has to end the batch around it.
    case DrawKind::Darkness:
        break;
    }
}

} // namespace vek
