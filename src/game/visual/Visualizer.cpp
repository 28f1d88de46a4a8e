/*
 * Builds the battle renderer and runs its frame. Construction subscribes to the world and session
 * events, then takes particles, sprites, textures and fonts from the asset handler, while the
 * light batch and colour overlay wait for RecreateRenderTargets. Update copies the camera and
 * derives the view rectangles before the steps that read them, then advances the visuals and
 * markers. Render prepares the world texts, gathers the draw lists and renders the light map. On
 * the space map, Update stops after the backdrop and conversation fade, and Render does nothing.
 */
#include "game/visual/Visualizer.h"

#include "engine/foundation/math/LineSegment.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/ColorTextureOverlay.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/hud/PointerVisual.h"
#include "game/session/game/GameGraphics.h"
#include "game/session/game/GameSession.h"
#include "game/visual/ParticleSetLoading.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {

namespace {

constexpr int32_t kLightBatchQuads = 8191;
// A starting capacity only; the draw list may grow past it.
constexpr size_t kDrawListStart = 64;
// Units between the view's edge and the actor bar's rectangle, on every side.
constexpr float kActorBarInset = 60.0f;
// Per second.
constexpr float kConversationFadeSpeed = 4.0f;
// Colour levels per second: the climb from 0 to 255 takes about 0.28 s, and a step of 1/60 s moves
// it by 15.
constexpr float kAimLevelSpeed = 900.0f;
// Per second: the pop falls from 1 to 0 in a third of a second.
constexpr float kAimPopDecay = 3.0f;
constexpr float kAimPulsePeriod = 2.0f;
// Per second: the flight level needs 5 s to rise from 0 to 1, while its fall, at 1 per second,
// takes 1 s.
constexpr float kFlightLevelRise = 0.2f;

void LogMissing(const char* kind, const char* name)
{
    LogHandler::Log(
        LogChannel::kAssets, LogHandler::kWarning,
        (boost::format("Visualizer: the %1% '%2%' is not loaded, so it is not drawn") % kind % name).str());
}

std::shared_ptr<Font> LoadedFont(const AssetHandler& assets, const char* name)
{
    // Null is logged yet still returned, so whoever draws with the font has to test it.
    std::shared_ptr<Font> font = assets.FindFont(const_string_ref(name));
    if (!font)
        LogMissing("font", name);
    return font;
}

// Shrunk by the insets on each side; a side that would turn negative collapses onto the centre.
fpRect Shrink(const fpRect& rect, float horizontal, float vertical)
{
    // With a width of 100 and an inset of 60 this is -20, so the result has its x at the middle,
    // rect.x + 50, and a width of 0. Each axis collapses independently of the other.
    const float width = rect.width - 2.0f * horizontal;
    const float height = rect.height - 2.0f * vertical;
    return fpRect(width < 0.0f ? rect.x + rect.width / 2.0f : rect.x + horizontal,
                  height < 0.0f ? rect.y + rect.height / 2.0f : rect.y + vertical, std::max(width, 0.0f),
                  std::max(height, 0.0f));
}

fpVector2 Centre(const fpRect& rect)
{
    return fpVector2(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
}

} // namespace

std::unique_ptr<Visualizer> Visualizer::Create(AssetHandler* assets, World& world)
{
    VEK_CHECK(assets != nullptr, "The battle renderer needs the asset handler.");
    // The constructor is private and so out of reach of std::make_unique, hence the plain new.
    return std::unique_ptr<Visualizer>(new Visualizer(*assets, world));
}

// Members are built in the order the class declares them, whatever this list says. m_backdrop is
// handed m_characters, so m_characters must stay declared before it.
Visualizer::Visualizer(AssetHandler& assets, World& world)
    : m_assets(assets), m_world(world),
      m_particles(LoadParticleSet(assets, RigidCharacterFactory::kParticleSet, "Visualizer")),
      m_characters(assets), m_backdrop(assets, m_characters, false), m_pathMarkers(assets, world),
      m_camera(world.Camera)
{
    Connect();
    m_drawList.reserve(kDrawListStart);
    // A particle set that did not load and one without the effect end alike: the trail stays null,
    // and UpdateSpeedTrail tests for that.
    if (m_particles && m_particles->HasEffect("speed_trail"))
        m_speedTrail = m_particles->CreateEffect("speed_trail");
    else
        LogMissing("particle effect", "speed_trail");
    LoadFogTiles();
    LoadSprites();
    LoadTexturesAndFonts();
    m_lightTarget = GetVisualizerRenderTarget();
    m_lightLookup = GetEnvironmentGradientTexture();
}

Visualizer::~Visualizer() = default;

void Visualizer::Connect()
{
    m_connections.push_back(m_world.EntityAdded.Connect(this, &Visualizer::OnEntityAdded));
    m_connections.push_back(m_world.TileMapBuilt.Connect(this, &Visualizer::OnTileMapChanged));
    m_connections.push_back(m_world.EntityRemoved.Connect(this, &Visualizer::OnEntityRemoved));
    // The map resets after a load as well as on entering a territory: a loaded campaign gets its backdrop.
    m_connections.push_back(
        m_world.GetSession().spaceMapResetEvent.Connect(this, &Visualizer::OnTerritoryChanged));
}

void Visualizer::LoadFogTiles()
{
    // Name i goes to slot i, so this order must match the first three values of FogTileIndex.
    const std::array<const char*, 3> names = {"Tiles/special/black_soft", "Tiles/special/black_half_soft",
                                              "Tiles/special/black_diagonal_soft"};
    for (size_t i = 0; i < names.size(); ++i) {
        // The cached texture only; loading the empty name then derives its rectangle.
        m_fogTiles[i].texture = m_assets.FindTextureOrWarn(names[i], "Visualizer");
        m_fogTiles[i].Load("", m_assets);
    }
    // The mirrored tiles share the diagonal's texture and differ only in swapped coordinates: left
    // 0.2 and right 0.4 become left 0.4 and right 0.2. The copies are taken after the loop, once
    // the diagonal's rectangle has been derived.
    const TextureRef& diagonal = m_fogTiles[kFogDiagonal];
    TextureRef& mirroredU = m_fogTiles[kFogDiagonalMirroredU];
    TextureRef& mirroredV = m_fogTiles[kFogDiagonalMirroredV];
    TextureRef& mirroredBoth = m_fogTiles[kFogDiagonalMirroredBoth];
    mirroredU = diagonal;
    std::swap(mirroredU.left, mirroredU.right);
    mirroredV = diagonal;
    std::swap(mirroredV.top, mirroredV.bottom);
    // Starts from the tile already mirrored in u, so swapping top and bottom completes both
    // mirrorings.
    mirroredBoth = mirroredU;
    std::swap(mirroredBoth.top, mirroredBoth.bottom);
}

void Visualizer::LoadSprites()
{
    m_uiSprites = m_assets.Find<SpriteManager>(const_string_ref("UI/ui"), true);
    if (!m_uiSprites) {
        LogMissing("sprite set", "UI/ui");
        // Neither sprite can be made without the set, so both stay null.
        return;
    }
    m_targetIcon = m_uiSprites->CreateSprite("target_icon");
    if (m_targetIcon)
        m_targetIcon->Reset();
    else
        LogMissing("sprite", "target_icon");
    m_actorBar = m_uiSprites->CreateSprite("actor_bar_main");
    if (m_actorBar) {
        m_actorBar->PlayAnimation("active");
        m_actorBar->ResetChildren();
        m_actorBar->Update(0.0f);
    } else {
        LogMissing("sprite", "actor_bar_main");
    }
}

void Visualizer::LoadTexturesAndFonts()
{
    m_textures.objectiveDoor = m_assets.FindTextureOrWarn("Icons/Symbols/objective_door", "Visualizer");
    m_textures.aimBlocked = m_assets.FindTextureOrWarn("Icons/Symbols/aim_blocked", "Visualizer");
    m_textures.laserSmoke = m_assets.FindTextureOrWarn("Textures/IngameMisc/laser_smoke", "Visualizer");
    m_textures.blob = m_assets.FindTextureOrWarn("Textures/IngameMisc/blobsqalpha", "Visualizer");
    m_textures.explosionRadius =
        m_assets.FindTextureOrWarn("Textures/IngameMisc/explosion_radius", "Visualizer");
    m_textures.shieldBeam =
        m_assets.FindTextureOrWarn("Textures/IngameMisc/crystal_shield_beam", "Visualizer");
    m_textures.damage = m_assets.FindTextureOrWarn("Icons/Healthbar/damage", "Visualizer");
    m_labelFont = LoadedFont(m_assets, "ingame_small");
    // The two share one font, so a missing "ingame_small" is logged once and leaves both null.
    m_smallFont = m_labelFont;
    m_headerFont = LoadedFont(m_assets, "header_medium");
}

// The assignments destroy the previous objects, so pointers obtained earlier from GetLightBatch or
// GetOverlayEffect must not be used after this call.
void Visualizer::RecreateRenderTargets()
{
    m_lightBatch = std::make_unique<LightOverlayBatch>(kLightBatchQuads);
    m_overlayEffect = std::make_unique<ColorTextureOverlay>();
    RecreatePathMarkerOverlay();
}

void Visualizer::OnTileMapChanged(TileMap& tileMap)
{
    const auto found = m_tileMapVisuals.find(tileMap.Id);
    if (found == m_tileMapVisuals.end())
        return;
    TileMapVisual::Rebuild(*this, found->second);
    // A hull still waiting to be built is built now instead of at the next Update; visuals already
    // marked seeded are passed over.
    UpdateHullSeeds();
}

void Visualizer::OnTerritoryChanged()
{
    m_backdrop.SetBackdrop(m_world.GetSession().GetTerritoryBackdrop());
}

// Null for an index outside the list (-1, or 3 with three ids), an id the registry does not know,
// or an actor whose RemovalState is not 0. The lookup is repeated on each call, so no caller
// relies on a pointer from an earlier frame.
const Actor* Visualizer::FindCurrentActor() const
{
    const int32_t index = m_world.SelectedTurnActor;
    if (index < 0 || static_cast<size_t>(index) >= m_world.TurnActorIds.size())
        return nullptr;
    const Actor* actor = m_world.Registry.FindActor(m_world.TurnActorIds[static_cast<size_t>(index)]);
    return actor && actor->RemovalState == 0 ? actor : nullptr;
}

void Visualizer::Update(const UpdateInfo& frame)
{
    const float dt = frame.dt;
    m_time += dt;
    // The camera and both rectangles come first because later steps, such as the actor bar's, work
    // from this frame's view.
    m_camera = m_world.Camera;
    m_viewRect = m_camera.visibleRect;
    const fpRect& view = m_viewRect;
    // A view at x 0 and 1000 wide becomes x -50 and 1100 wide, which is 50 more on either side.
    m_marginRect = fpRect(view.x - 0.05f * view.width, view.y - 0.05f * view.height, 1.1f * view.width,
                          1.1f * view.height);
    m_backdrop.SetViewRect(m_viewRect);
    m_backdrop.Update(dt);
    UpdateConversationFade(dt);
    if (m_world.GetSession().IsOnSpaceMap())
        return;
    UpdateSpeedTrail(dt);
    UpdateHullSeeds();
    UpdateActorBar(dt);
    UpdateGameObjectVisuals(dt);
    UpdateTrails(dt);
    UpdateProjectileVisuals(dt);
    UpdateEffectVisuals(dt);
    UpdatePhysicalObjectVisuals();
    UpdateBeams(dt);
    UpdatePathMarkers(dt);
    UpdateWorldTexts();
    UpdateDecals(dt);
    UpdateLetterbox(dt);
    if (m_targetIcon)
        m_targetIcon->Update(dt);
    UpdateAimMarker(dt);
    // Runs after the aim marker's step so that a change of actor ends the frame at level 0; in the
    // other order the new actor's first frame could already show one step.
    UpdateCurrentActor();
}

void Visualizer::UpdateConversationFade(float dt)
{
    // At 4 per second a full fade takes a quarter of a second. With steps of 0.1 s it goes 1, 0.6,
    // 0.2, 0, the clamp absorbing the overshoot.
    const float direction = m_world.IsConversationPlaying() ? -1.0f : 1.0f;
    m_conversationFade = std::clamp(m_conversationFade + kConversationFadeSpeed * dt * direction, 0.0f, 1.0f);
}

void Visualizer::UpdateSpeedTrail(float dt)
{
    GameSession& session = m_world.GetSession();
    const bool flying = session.shipFlying;
    // The level is kept in the session, not here, and is advanced before the null test so that it
    // changes even without the effect.
    session.shipFlightLevel =
        std::clamp(session.shipFlightLevel + (flying ? kFlightLevelRise * dt : -dt), 0.0f, 1.0f);
    if (!m_speedTrail)
        return;
    ParticleEmitterSettings& emitter = m_speedTrail->GetSettings();
    // Stopping ends neither the moving nor the updating below, so both go on after the flight.
    emitter.stopped = !flying;
    emitter.emissionRateFactor = session.shipFlightLevel;
    if (flying && Screen::GetCount() > 0) {
        const fpRect& screen = Screen::Get(0).visibleRect;
        // Particles enter at the edge they move away from: a speed of 300 shifts them 6 units to
        // the right in 0.02 s, so they start at the left edge, and a negative speed starts them at
        // the right.
        const float x = session.shipFlightSpeed >= 0.0f ? screen.x : screen.x + screen.width;
        emitter.spawnOffset = fpVector2(x, screen.y + screen.height / 2.0f);
    }
    m_speedTrail->MoveParticles(fpVector2(session.shipFlightSpeed * dt, 0.0f));
    m_speedTrail->Update(dt);
}

void Visualizer::UpdateHullSeeds()
{
    Random& random = Random::GetGlobal();
    SettingsHandler* settings = SettingsHandler::Instance();
    for (auto& [id, visual] : m_tileMapVisuals) {
        if (visual.seeded)
            continue;
        visual.seeded = true;
        // The state must be read before BuildHull draws from the generator; read afterwards it
        // would belong to whatever is built next. The two numbers go into the settings as text,
        // such as "12,34".
        random.GetState(visual.hullSeed[0], visual.hullSeed[1]);
        BuildHull(visual, random);
        // An id of 0 means no player ship, so it never counts as a match.
        const bool playerShip = m_world.PlayerShipId != 0 && m_world.PlayerShipId == id;
        if (settings)
            settings->Set(
                playerShip ? "Game.PlayerHullSeed" : "Game.EnemyHullSeed",
                Variant((boost::format("%1%,%2%") % visual.hullSeed[0] % visual.hullSeed[1]).str()));
    }
}

void Visualizer::UpdateActorBar(float dt)
{
    const Actor* actor = FindCurrentActor();
    if (!m_actorBar || !actor)
        return;
    const SettingsHandler* settings = SettingsHandler::Instance();
    const float safeArea = settings ? settings->GetFloat("Screen.SafeAreaScale") : 0.0f;
    // The safe area is a share of the whole view, split between opposite sides: 0.1 of a view 1000
    // wide adds 50 to the 60 on the left and on the right.
    const fpRect inner = Shrink(m_viewRect, kActorBarInset + safeArea * m_viewRect.width / 2.0f,
                                kActorBarInset + safeArea * m_viewRect.height / 2.0f);
    const PhysicsBody& body = actor->Body;
    const fpVector2 offset = m_world.GetTileMapDrawOffset(*actor);
    const fpVector2 centre = body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f + offset;
    const fpVector2 middle = Centre(inner);
    // The bar sits unrotated at the actor's body unless the line from the body's centre to the
    // middle of the rectangle gives a crossing, which then replaces the position.
    fpVector2 position = body.GetPosition() + offset;
    float rotation = 0.0f;
    fpVector2 crossing;
    if (inner.IntersectSegment(LineSegment(centre, middle), crossing)) {
        position = crossing;
        // The quarter turn makes 0 the rotation for an actor at (0, -100) from the middle; one at
        // (100, 0) gets half of pi.
        rotation = std::atan2(centre.y - middle.y, centre.x - middle.x) + std::numbers::pi_v<float> / 2.0f;
    }
    const bool shown = actor->Faction.view() == m_world.PlayerFaction &&
                       actor->ActionState != Actor::kActionPerforming && actor->ActionsLeft > 0;
    Sprite& bar = *m_actorBar;
    // Written only on a change, so a bar at rest is not marked dirty each frame.
    if (bar.GetPosition() != position) {
        bar.SetPosition(position);
        bar.dirty = true;
    }
    if (bar.GetRootRotation() != rotation) {
        bar.SetRootRotation(rotation);
        bar.dirty = true;
    }
    // The root's own alpha carries the bar's visibility, which its keys do not drive.
    const float alpha = shown ? 1.0f : 0.0f;
    if (bar.color.a != alpha)
        bar.SetColor(Color4(bar.color.r, bar.color.g, bar.color.b, alpha));
    bar.Update(dt);
}

void Visualizer::UpdateLetterbox(float dt)
{
    int32_t mode = Letterbox::kOff;
    // A lock value of 2 or more brings the bars in: thick in encounter states 1 and 2, normal in
    // the others. The mode is set before the update so that it takes effect in the same frame.
    if (m_world.InputLock.GetValue() >= 2)
        mode = m_world.EncounterState == 1 || m_world.EncounterState == 2 ? Letterbox::kThick
                                                                          : Letterbox::kNormal;
    m_letterbox.SetActive(mode);
    m_letterbox.Update(dt);
}

void Visualizer::UpdateAimMarker(float dt)
{
    m_aimPulseClock += dt;
    // Subtracting the period keeps the remainder, so the pulse does not jump: 2.01 goes on at
    // 0.01.
    if (m_aimPulseClock > kAimPulsePeriod)
        m_aimPulseClock -= kAimPulsePeriod;
    const Actor* actor = FindCurrentActor();
    if (!actor)
        return;
    // The pop is held at 1 while the aim is ready and unblocked, then decays. This precedes the
    // return below, so the decay goes on when the actor stops aiming.
    if (actor->AimReady && !actor->AimBlocked)
        m_aimPop = 1.0f;
    else if (m_aimPop > 0.0f)
        m_aimPop = std::max(m_aimPop - kAimPopDecay * dt, 0.0f);
    if (!actor->Aiming || actor->Firing) {
        m_aimMarkerColour = 0;
        return;
    }
    // The four bytes are equal, so the lowest one is the level.
    const float level = static_cast<float>(m_aimMarkerColour & 0xFFu);
    const float step = kAimLevelSpeed * dt;
    const float moved = std::trunc(actor->AimBlocked ? level - step : level + step);
    const uint32_t newLevel = static_cast<uint32_t>(std::clamp(moved, 0.0f, 255.0f));
    // The product copies the level into each byte, 0x80 giving 0x80808080. The clamp to 255 above
    // keeps one byte from carrying into the next.
    m_aimMarkerColour = newLevel * 0x01010101u;
}

void Visualizer::UpdateCurrentActor()
{
    const Actor* actor = FindCurrentActor();
    if (!actor) {
        m_currentActorId = 0;
        m_currentActorStamp = nullptr;
        m_aimMarkerColour = 0;
        return;
    }
    if (actor->Id == m_currentActorId && actor == m_currentActorStamp)
        return;
    m_currentActorId = actor->Id;
    m_currentActorStamp = actor;
    m_aimMarkerColour = 0;
}

void Visualizer::RecreatePathMarkerOverlay()
{
    m_pathMarkers.RecreateEffect();
}

void Visualizer::UpdatePathMarkers(float dt)
{
    m_pathMarkers.Update(dt);
}

void Visualizer::BuildHull(TileMapVisual& visual, Random& random)
{
    BuildHullVisual(*visual.tileMap, visual.hull, m_assets, m_hullCache, random);
}

void Visualizer::DrawPointers(DrawContext& context)
{
    if (!context.quadBatch || m_world.Pointers.empty())
        return;
    // One begin and end pair encloses all the pointers, so their Draw calls run with the batch
    // already open.
    context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
    for (const auto& [key, pointer] : m_world.Pointers)
        pointer->Draw(context, m_assets);
    context.quadBatch->End();
}

void Visualizer::Render(DrawContext& context)
{
    if (m_world.GetSession().IsOnSpaceMap())
        return;
    PrepareWorldTexts();
    // Gathering fills the lists of light-giving particles and trails, so it has to come before the
    // light map is rendered.
    GatherWorld();
    RenderLightMap(context);
}

} // namespace vek
