/*
 * Makes and releases the graphics that belong to no single Game. All but the world's debug draw
 * sit in one static Graphics object, which Init fills and Shutdown empties. The getters hand out
 * pointers and a reference into it, so callers should fetch them afresh rather than keep them
 * across Shutdown or another Init.
 */
#include "game/session/game/GameGraphics.h"

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/textures/DynamicTexture.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/session/game/EnvironmentGradient.h"
#include "game/session/game/WorldDebugDraw.h"

#include <array>

namespace vek {
namespace {

constexpr iVector2 kVisualizerSize(512, 256);
constexpr iVector2 kLargeSize(1536, 768);

struct Graphics
{
    ConnectionHandle particleQuality;
    std::unique_ptr<DebugDraw> space;
    std::unique_ptr<RenderTarget> visualizer;
    std::array<std::unique_ptr<RenderTarget>, 2> large;
    Texture gradient;
};

// Constructed on first use, so it does not depend on the order of static initialisation. Its
// destructor runs only at program exit, which is why Shutdown empties it explicitly.
Graphics& State()
{
    static Graphics graphics;
    return graphics;
}

// Called for a change to any setting, hence the key test.
void OnSettingChanged(const std::string& key, const Variant&, const Variant& value)
{
    if (key == GameGraphics::kParticleQualitySetting)
        ParticleEffect::SetQualityLevel(value.AsInt());
}

Texture CreateGradientTexture()
{
    // Only a bare pointer is passed on, so size and format must match what Build returns: 256 x 64
    // x 4 = 65536 bytes.
    const std::vector<uint8_t> pixels = EnvironmentGradient::Build(EnvironmentDefinition::GetTable());
    TextureDescription description;
    description.size = iVector2(EnvironmentGradient::kWidth, EnvironmentGradient::kHeight);
    description.format = kTextureFormatRgba8;
    description.linear = false;
    return DynamicTexture::Create(description, pixels.data());
}

} // namespace

void GameGraphics::Init(SystemComponents& components)
{
    Graphics& g = State();
    SettingsHandler& settings = *SettingsHandler::Instance();
    g.particleQuality = settings.GetAnyChangedEvent().Connect(&OnSettingChanged);
    CreateWorldDebugDraw(components.assetHandler, components.debugFont);
    g.space = std::make_unique<DebugDraw>(components.assetHandler, components.debugFont);
    // The connection reports changes only, so the present value has to be applied once here.
    ParticleEffect::SetQualityLevel(settings.GetInt(kParticleQualitySetting));
    g.visualizer = std::make_unique<RenderTarget>(kVisualizerSize, kTextureFormatRgba8, 0, true);
    for (std::unique_ptr<RenderTarget>& target : g.large)
        target = std::make_unique<RenderTarget>(kLargeSize, kTextureFormatRgba4, 0, false);
    g.gradient = CreateGradientTexture();
}

void GameGraphics::Shutdown()
{
    Graphics& g = State();
    g.particleQuality.reset();
    g.visualizer.reset();
    for (std::unique_ptr<RenderTarget>& target : g.large)
        target.reset();
    g.gradient = Texture();
    ReleaseWorldDebugDraw();
    g.space.reset();
}

DebugDraw* GetSpaceDebugDraw()
{
    return State().space.get();
}

RenderTarget* GetVisualizerRenderTarget()
{
    return State().visualizer.get();
}

RenderTarget* GetLargeRenderTarget(int32_t index)
{
    // An index other than 0 or 1 throws std::out_of_range; a negative one turns into a huge size_t
    // and throws as well.
    return State().large.at(static_cast<size_t>(index)).get();
}

const Texture& GetEnvironmentGradientTexture()
{
    return State().gradient;
}

} // namespace vek
