// The overlay pass: the battle as the player sees it, on screen 0.
#include "game/visual/Visualizer.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/ColorTextureOverlay.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/WorldText.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// 2 atan(0.5): at depth 0 the camera, w away, shows exactly the view's width.
constexpr float kWorldFieldOfView = 0.9272952f;
constexpr float kScreenDepth = 1024.0f;
// Pixels per second the smoke drifts down, and its sway.
constexpr float kSmokeFall = 10.0f;

// The world camera's view: the view's centre to the origin, w in front of the eye, y down.
fpMatrix4 WorldView(const fpRect& view)
{
    // The translation comes first, then the flip of y and z. For a view at 0, 0 of 1920 by 1080,
    // the world point (1920, 0, 0) becomes (960, 540, -1920), the upper right corner of what the
    // camera shows.
    return MultiplyMatrix4(
        MakeTranslation(-(view.x + view.width / 2.0f), -(view.y + view.height / 2.0f), view.width),
        MakeScale(1.0f, -1.0f, -1.0f));
}

fpMatrix4 InverseWorldView(const fpRect& view)
{
    // Undoes WorldView's steps in reverse order; the flip is its own inverse. A change to one
    // function needs the matching change in the other.
    return MultiplyMatrix4(
        MakeScale(1.0f, -1.0f, -1.0f),
        MakeTranslation(view.x + view.width / 2.0f, view.y + view.height / 2.0f, -view.width));
}

// The programs map model-view positions, which hold the world camera's view: back to the world first.
fpMatrix4 WorldTexGen(const fpRect& view, const fpMatrix4& texGen)
{
    return MultiplyMatrix4(InverseWorldView(view), texGen);
}

float SafeAreaScale()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings ? settings->GetFloat("Screen.SafeAreaScale") : 0.0f;
}

// Laid out again whenever the world's string differs from the one laid out; emptied with the string.
bool RefreshCaption(AssetHandler& assets, const Font* font, const std::string& text, const fpRect& box,
                    FontLayoutPtr& layout, std::string& laidOut)
{
    if (text.empty()) {
        layout.reset();
        laidOut.clear();
        return false;
    }
    // The stored string alone does not count: without a layout, as when there was no font, the
    // next call tries again.
    if (layout && laidOut == text)
        return false;
    laidOut = text;
    // True is returned only for a fresh layout, which lets DrawCaptions update the glyph count
    // just then.
    layout = font ? LayoutText(assets, *font, text, box, 0) : FontLayoutPtr();
    return layout != nullptr;
}

} // namespace

void Visualizer::RenderOverlay(DrawContext& context)
{
    if (context.screenIndex != 0)
        return;
    DrawScreenPass(context);
}

// Draws from back to front under two cameras: the world in perspective, then pointers, texts and
// captions in screen pixels. The light batch gets its camera, textures and offsets before the
// world is drawn, as the drawing depends on them.
void Visualizer::DrawScreenPass(DrawContext& context)
{
    m_backdrop.Draw(context);
    if (!context.quadBatch || !context.primitiveBatch)
        return;
    QuadBatch& quads = *context.quadBatch;
    if (m_speedTrail && m_speedTrail->GetLiveParticleCount() > 0) {
        quads.Begin(kBlendPremultiplied, fpMatrix4::Identity());
        m_speedTrail->Draw(quads);
        CountDropped(quads.End());
    }
    // On the space map only the backdrop and the speed trail are drawn, and the cameras are left
    // as they were.
    if (m_world.GetSession().IsOnSpaceMap())
        return;

    const fpRect& view = m_viewRect;
    // The eye stands one view width in front of depth 0, so with the planes at 0.5 and 20 widths,
    // a view 1000 wide shows depths from -500 to 19000.
    const Camera camera = Camera::CreatePerspective(context, WorldView(view), kWorldFieldOfView,
                                                    view.width / 2.0f, 20.0f * view.width);
    quads.SetCamera(camera);
    context.primitiveBatch->SetCamera(camera);
    m_inverseWorldView = InverseWorldView(view);
    if (m_lightBatch)
        m_lightBatch->SetCamera(camera);
    if (m_overlayEffect && m_textures.laserSmoke.physical) {
        const float t = static_cast<float>(m_time);
        // Two cosines of different speeds make a sway of at most 19.5 pixels either way that does
        // not visibly repeat. The other offset wraps at the region's height: at 30 seconds and a
        // height of 256, 300 becomes 44.
        const float dx = 13.0f * std::cos(0.56f * t) + 6.5f * std::cos(0.89f * t);
        const float dy = std::fmod(kSmokeFall * t, m_textures.laserSmoke.region.height);
        const PhysicalTexture& smoke = *m_textures.laserSmoke.physical;
        m_overlayEffect->SetOverlayTexture(m_textures.laserSmoke);
        m_overlayEffect->SetOverlayTexGen(
            WorldTexGen(view, MultiplyMatrix4(MakeTranslation(dx, dy, 0.0f),
                                              MakeScale(smoke.inverseWidth, smoke.inverseHeight, 1.0f))));
    }
    if (m_lightBatch) {
        const fpRect& margin = m_marginRect;
        // Maps the margin rectangle, which the lights were drawn with, to 0 to 1: with its left
        // edge at -100 and a width of 2200, world x 1000 reads the light map at 0.5. The two must
        // use the same rectangle or the lights shift against the world.
        m_lightBatch->SetOverlayTexGen(
            WorldTexGen(view, MultiplyMatrix4(MakeTranslation(-margin.x, -margin.y, 0.0f),
                                              MakeScale(1.0f / margin.width, 1.0f / margin.height, 1.0f))));
        if (m_lightTarget)
            m_lightBatch->SetOverlayTexture(m_lightTarget->GetTexture());
        m_lightBatch->SetLightSettingLut(m_lightLookup);
    }
    SetSlotOffsets();
    m_backdrop.DrawBodies(context);
    DrawHullBackDecals(context);
    DrawWorldList(context);
    DrawAimTrajectories(context);
    DrawActorMarkers(context);

    const Screen& screen = context.GetScreen();
    Camera::SetOrthoForScreen(quads.GetCamera(), fpMatrix4::Identity(), screen, true, -kScreenDepth,
                              kScreenDepth);
    context.primitiveBatch->SetOrthoCamera(screen);
    DrawPointers(context);
    // The camera now works in screen pixels, so the world's view goes in as the batch transform to
    // bring world positions to the screen.
    DrawWorldTexts(context, m_camera.view);
    DrawCaptions(context);
}

void Visualizer::SetSlotOffsets()
{
    if (!m_lightBatch)
        return;
    // Four floats per slot, the last two left at 0: slot 3 writes entries 12 and 13. Slot 0 is
    // never written, so its offset stays zero.
    std::array<float, 4 * kLightOverlaySlots> offsets{};
    for (const auto& [id, visual] : m_tileMapVisuals) {
        if (visual.slot <= 0 || visual.slot >= kLightOverlaySlots)
            continue;
        const fpVector2 at = visual.tileMap->currentPosition;
        offsets[static_cast<size_t>(4 * visual.slot)] = at.x;
        offsets[static_cast<size_t>(4 * visual.slot + 1)] = at.y;
    }
    m_lightBatch->SetOffsets(offsets);
}

void Visualizer::DrawWorldTexts(DrawContext& context, const fpMatrix4& transform)
{
    QuadBatch& quads = *context.quadBatch;
    quads.Begin(kBlendAlpha, transform);
    for (const WorldTextList::Visual& visual : m_worldTexts.GetVisuals()) {
        const WorldText& text = *visual.entity;
        if (text.delay > 0.0f)
            continue;
        const float fade = text.fade.Evaluate();
        if (!visual.icon.IsEmpty()) {
            // Without a layout the bounds are empty, and the icon sits on the text's position
            // itself.
            const fpRect layout = visual.layout ? visual.layout->GetBounds() : fpRect();
            const float k = visual.scale;
            fpVector2 point(visual.position.x + layout.x + layout.width / 2.0f,
                            visual.position.y + layout.y + layout.height / 2.0f);
            const fpVector2 size(visual.icon.region.width, visual.icon.region.height);
            fpVector2 pivot(size.x / 2.0f, size.y / 2.0f);
            // Puts the icon's right edge at the left edge of the scaled text. With the position at
            // 500, a layout from 0 to 100 and a scale of 2, the point moves from 550 to 450, and
            // an icon 32 wide covers 386 to 450.
            if (!text.definition || !text.definition->IconCenter) {
                point.x -= k * layout.width / 2.0f;
                pivot.x = size.x;
            }
            DrawTexturedRect(quads, visual.icon, point,
                             Color4::ToPackedPremultiplied(Color4(1.0f, 1.0f, 1.0f, fade)), pivot,
                             fpVector2(k, k));
        }
        if (visual.layout) {
            // A copy, so that the fade does not eat into the entity's own alpha frame after frame.
            Color4 colour = text.color;
            colour.a *= fade;
            FontLayout::Draw(*visual.layout, quads, Color4::ToPackedPremultiplied(colour), visual.transform);
        }
    }
    CountDropped(quads.End());
}

void Visualizer::DrawCaptions(DrawContext& context)
{
    m_letterbox.Draw(context);
    const Screen& screen = context.GetScreen();
    const fpRect& visible = screen.visibleRect;
    // The safe area plus one letterbox bar: at 1920 by 1080 with an aspect of 2.4 the picture is
    // 800 high, leaving 140 for each bar, and a safe area of 0.05 of 1080 adds 54. A screen wider
    // than the aspect would give a negative height, hence the 0.
    const float bar =
        std::max(std::round(SafeAreaScale() * visible.height +
                            (screen.height - screen.width / m_letterbox.GetThickAspect()) / 2.0f),
                 0.0f);
    World::CaptionState& captions = m_world.Captions;
    RefreshCaption(m_assets, m_headerFont.get(), captions.Top,
                   fpRect(visible.x, visible.y, visible.width, bar), m_topCaption, m_topCaptionText);
    if (RefreshCaption(m_assets, m_smallFont.get(), captions.Bottom,
                       fpRect(visible.x, visible.y + visible.height - bar, visible.width, bar),
                       m_bottomCaption, m_bottomCaptionText))
        captions.BottomGlyphCount = static_cast<int32_t>(m_bottomCaption->GetGlyphs().size());
    if (!m_topCaption && !m_bottomCaption)
        return;
    // A timer of 0.5 in a duration of 2 gives 0.75; a duration of 0 means full alpha and avoids
    // the division.
    const float alpha =
        captions.FadeDuration > 0.0f ? 1.0f - captions.FadeTimer / captions.FadeDuration : 1.0f;
    const uint32_t colour = Color4::ToPackedPremultiplied(Color4(1.0f, 1.0f, 1.0f, alpha));
    QuadBatch& quads = *context.quadBatch;
    quads.Begin(kBlendAlpha, fpMatrix4::Identity());
    if (m_topCaption)
        FontLayout::DrawAt(*m_topCaption, quads, colour);
    if (m_bottomCaption) {
        // Reveals the bottom caption glyph by glyph and caps the count at the layout's: of 40
        // glyphs, 12 revealed show 12, and 55 show 40.
        m_bottomCaption->SetVisibleCharacters(
            std::min(static_cast<int32_t>(m_bottomCaption->GetGlyphs().size()), captions.RevealedCharacters));
        FontLayout::DrawAt(*m_bottomCaption, quads, colour);
    }
    CountDropped(quads.End());
}

} // namespace vek
