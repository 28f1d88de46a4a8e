/*
 * Loads a named backdrop's pictures and particle effects, and draws them through a perspective
 * camera set up anew in each Draw. Drawing a layer records its size and scale, and Update places
 * the effects from those, so effects stand still until something has been drawn. When the player's
 * setting is followed, the static picture and the layers are both loaded, and a single flag picks
 * which of them Draw shows.
 */
#include "game/visual/DynamicBackdrop.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/view/Camera.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/definitions/presentation/BackdropDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/visual/ParticleSetLoading.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// 2 atan(1/2): the view's width fills the picture at a distance of twice that width.
constexpr float kFieldOfView = 0.9272952f;

// Without a settings handler the setting counts as on.
bool SettingIsOn(const char* key)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return !settings || settings->GetBool(key);
}

} // namespace

DynamicBackdrop::DynamicBackdrop(AssetHandler& assets, RigidCharacterFactory&, bool forced)
    : m_assets(assets), m_followsSetting(!forced)
{
    const MenuDefinition* menus = MenuDefinition::GetDefault();
    if (menus) {
        m_depth = menus->BackdropDepth;
        m_parallax = menus->BackdropParallax;
    }
    m_disabled = !forced && !SettingIsOn(kSetting);
    // Left null when the menus want no particles; AddEffects then adds nothing.
    if (menus && menus->BackdropParticles)
        m_particles = LoadParticleSet(assets, kParticleSet, "DynamicBackdrop");
    // A forced backdrop does not listen, so its m_disabled stays false for good.
    if (SettingsHandler* settings = SettingsHandler::Instance(); settings && m_followsSetting)
        m_settingConnection =
            settings->GetChangedEvent(kSetting).Connect(this, &DynamicBackdrop::OnSettingChanged);
}

DynamicBackdrop::~DynamicBackdrop() = default;

void DynamicBackdrop::OnSettingChanged(const Variant& value)
{
    // A value that is not a bool leaves the current state alone.
    if (value.IsBool())
        m_disabled = !value.AsBool();
}

void DynamicBackdrop::SetBackdrop(const std::string& name)
{
    // Only a name that was found is skipped; an unknown one is looked up again on each call.
    if (m_definition && name == m_name)
        return;
    m_name = name;
    m_layers.clear();
    m_effects.clear();
    m_definition = BackdropDefinition::GetTable().Find(name);
    if (!m_definition)
        return;
    // OnSettingChanged only flips the flag and loads nothing, so the static picture has to be
    // ready even while the setting is on.
    if (m_disabled || m_followsSetting)
        LoadStaticBackground(*m_definition);
    if (m_disabled && !m_followsSetting)
        return;
    AddEffects(*m_definition);
    AddLayers(*m_definition);
}

void DynamicBackdrop::LoadStaticBackground(const BackdropDefinition& definition)
{
    const BackdropLayer& wanted = definition.GetStaticBackground();
    m_staticBackground.tiled = wanted.scaleMode == 1;
    m_staticBackground.blendMode = wanted.blendMode;
    // Tiling and blend mode are already updated above, as another backdrop may use the same
    // picture differently; only the texture itself is kept.
    if (m_staticBackground.texture.physical && m_staticBackground.texture.name.str() == wanted.asset)
        return;
    m_assets.ReleaseTexture(m_staticBackground.texture);
    m_staticBackground.texture = m_assets.GetTexture(wanted.asset);
}

void DynamicBackdrop::AddEffects(const BackdropDefinition& definition)
{
    if (!m_particles)
        return;
    for (const BackdropEffect& entry : definition.GetEffects()) {
        const EffectDefinition* effect = EffectDefinition::GetTable().FindRecord(entry.effect);
        if (!effect)
            continue;
        // All particle effects of one definition share the entry's offset and move together.
        for (const EffectParticle& particle : effect->particleEffects) {
            auto made = m_particles->CreateEffect(particle.name.str());
            made->depth = m_depth;
            m_effects.push_back({std::move(made), entry.offset});
        }
    }
}

void DynamicBackdrop::AddLayers(const BackdropDefinition& definition)
{
    for (const BackdropLayer& wanted : definition.GetBackgrounds()) {
        Texture texture = m_assets.GetTexture(wanted.asset);
        // A layer whose texture has no physical part is left out, so m_layers can be shorter than
        // the definition's list.
        if (texture.physical)
            m_layers.push_back({std::move(texture), wanted.scaleMode == 1, wanted.blendMode});
    }
}

void DynamicBackdrop::Update(float dt)
{
    // Size and scale stay zero until DrawLayer has set them, and without them there is no place to
    // put the effects.
    if (dt <= 0.0f || m_disabled || (m_layerSize.x == 0.0f && m_layerSize.y == 0.0f) ||
        (m_layerScale.x == 0.0f && m_layerScale.y == 0.0f))
        return;
    const float m = std::max(m_layerScale.x, m_layerScale.y);
    const float w = m_layerSize.x, h = m_layerSize.y;
    for (PlacedEffect& placed : m_effects) {
        // Offsets are fractions of the picture, which is enlarged by m about its centre. With w =
        // 1000 and m = 1.2 the picture overhangs by 100 on each side: offset 0 gives -100, 0.5
        // gives 500 and 1 gives 1100.
        placed.effect->position = fpVector2(w * m * placed.offset.x - (w * m - w) / 2.0f,
                                            m * h * placed.offset.y - (m * h - h) / 2.0f);
        placed.effect->scale = fpVector2(m, m);
        placed.effect->Update(dt);
    }
}

void DynamicBackdrop::Draw(DrawContext& context)
{
    if (!context.quadBatch || !m_definition)
        return;
    QuadBatch& batch = *context.quadBatch;
    const Screen& screen = context.GetScreen();
    const fpRect& view = screen.visibleRect;
    const float w = view.width;

    // Camera at the view's width in front of the picture plane, y and z turned over so y runs down.
    fpMatrix4 halfTurn = fpMatrix4::Identity();
    halfTurn.m[5] = -1.0f;
    halfTurn.m[10] = -1.0f;
    batch.GetCamera() =
        Camera::CreatePerspective(context, MultiplyMatrix4(MakeTranslation(0.0f, 0.0f, w), halfTurn),
                                  kFieldOfView, w / 2.0f, 20.0f * w);
    // A picture at the backdrop's depth, scaled up by the distance, fills the view.
    const float k = (w + m_depth) / w * m_parallax;
    // Brings the view's centre to the origin, on the camera's axis, so that the scaling works
    // evenly to all sides. With w = 1000, a depth of 500 and a parallax of 1, k is 1.5.
    m_model = MultiplyMatrix4(MakeTranslation(-(view.x + w / 2.0f), -(view.y + view.height / 2.0f), 0.0f),
                              MakeScale(k, k, 1.0f));

    // Tracks the blend mode of the open batch. DrawLayer changes it as it goes and leaves a batch
    // open, so an End is still due after the last layer.
    int32_t blend = kBlendOpaque;
    batch.Begin(blend, m_model);
    if (m_disabled) {
        DrawLayer(batch, m_staticBackground, view, blend);
    } else {
        for (const Layer& layer : m_layers)
            DrawLayer(batch, layer, view, blend);
        // The last layer may have left any blend mode running, so the effects get an alpha batch
        // of their own.
        batch.End();
        batch.Begin(kBlendAlpha, m_model);
        for (const PlacedEffect& placed : m_effects)
            placed.effect->Draw(batch);
    }
    batch.End();
    Camera::SetOrthoForScreen(batch.GetCamera(), fpMatrix4::Identity(), screen, true, -1024.0f, 1024.0f);
}

void DynamicBackdrop::DrawLayer(QuadBatch& batch, const Layer& layer, const fpRect& view,
                                int32_t& runningBlend)
{
    // Tested before the blend switch, so an empty layer neither restarts the batch nor changes the
    // recorded size.
    if (layer.texture.IsEmpty())
        return;
    if (layer.blendMode != runningBlend) {
        batch.End();
        runningBlend = layer.blendMode;
        batch.Begin(runningBlend, m_model);
    }
    const float tw = layer.texture.region.width, th = layer.texture.region.height;
    // Each drawn layer overwrites this, so the last one drawn is what Update pins the effects to.
    m_layerSize = fpVector2(tw, th);
    const fpRect texels(0.0f, 0.0f, tw, th);
    if (layer.tiled) {
        // Rounded up so that the tiles reach past the far edges: a view of 1000 by 600 with tiles
        // of 256 takes 4 columns and 3 rows.
        const auto rows = static_cast<int32_t>(std::ceil(view.height / th));
        const auto columns = static_cast<int32_t>(std::ceil(view.width / tw));
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < columns; ++j)
                batch.AddTexture(layer.texture, texels, fpVector2(view.x + j * tw, view.y + i * th),
                                 ColorWhite(), fpVector2(0.0f, 0.0f), fpVector2(1.0f, 1.0f), 0.0f, m_depth);
        return;
    }
    m_layerScale = fpVector2(view.width / tw, view.height / th);
    // The larger factor fills the view without distortion and lets the rest hang over. A picture
    // of 800 by 600 in a view of 1600 by 900 has factors 2 and 1.5; at 2 it is 1600 by 1200, with
    // 150 over at the top and the bottom.
    const float cover = std::max(m_layerScale.x, m_layerScale.y);
    batch.AddTexture(layer.texture, texels,
                     fpVector2(view.x + view.width / 2.0f, view.y + view.height / 2.0f), ColorWhite(),
                     fpVector2(tw / 2.0f, th / 2.0f), fpVector2(cover, cover), 0.0f, m_depth);
}

} // namespace vek
