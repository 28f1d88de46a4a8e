#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/iRect.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/session/camera/Camera2D.h"
#include "game/visual/BeamList.h"
#include "game/visual/DrawEntry.h"
#include "game/visual/DynamicBackdrop.h"
#include "game/visual/EffectVisual.h"
#include "game/visual/GameObjectVisual.h"
#include "game/visual/Letterbox.h"
#include "game/visual/PhysicalObjectVisual.h"
#include "game/visual/ProjectileTrails.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/visual/TextureRef.h"
#include "game/visual/TileMapVisual.h"
#include "game/visual/VisualProjectile.h"
#include "game/visual/WorldTextList.h"
#include "game/visual/markers/PathMarkers.h"
#include "game/visual/tiles/HullBuilder.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vek {

class Actor;
class AssetHandler;
class ColorTextureOverlay;
class Effect;
class Entity;
class Font;
class GameObject;
class LightOverlayBatch;
class ParticleEffect;
class ParticleManager;
class Projectile;
class QuadBatch;
class Random;
class RenderTarget;
class SpriteManager;
class TileMap;
struct TileMapLayer;
class World;
struct DrawContext;
struct EffectParticle;

// The battle's renderer: it keeps a visual record of every entity with a visible form, brings them up to
// date once a frame, renders the light map off screen and draws the battle on screen 0. It holds no game
// state: all it shows is read from the world, its entities and the session. Built on any thread, making no
// graphics object there; everything after RecreateRenderTargets runs on the main thread.
class Visualizer
{
public:
    // Fonts, sprites and textures are taken from the caches only (the in-game asset set has loaded them);
    // one that is not there is logged and left out. Throws CheckReleaseError without an asset handler.
    static std::unique_ptr<Visualizer> Create(AssetHandler* assets, World& world);
    Visualizer(const Visualizer&) = delete;
    Visualizer& operator=(const Visualizer&) = delete;
    ~Visualizer();

    // Main thread, before the first draw: the light batch and the colour overlay, made anew.
    void RecreateRenderTargets();
    // Right after the simulators; dt 0 while a modal screen holds the battle.
    void Update(const UpdateInfo& frame);
    // The world pass, off screen only; nothing on the space map.
    void Render(DrawContext& context);
    // The overlay pass, on screen 0 only.
    void RenderOverlay(DrawContext& context);

    RigidCharacterFactory& GetCharacters() { return m_characters; }
    const DynamicBackdrop& GetBackdrop() const { return m_backdrop; }
    // Seconds, the sum of every update's step.
    double GetTime() const { return m_time; }
    // 1 normally, 0 while a conversation plays; the markers fade by it.
    float GetConversationFade() const { return m_conversationFade; }
    // The world camera's visible rectangle at the last update, and that grown by 5 % on every side.
    const fpRect& GetViewRect() const { return m_viewRect; }
    const fpRect& GetMarginRect() const { return m_marginRect; }
    // The aim marker's colour, its level in all four bytes, and the scale pulse's clock and pop.
    uint32_t GetAimMarkerColour() const { return m_aimMarkerColour; }
    float GetAimPulseClock() const { return m_aimPulseClock; }
    float GetAimPop() const { return m_aimPop; }
    // 0 without a current actor.
    uint32_t GetCurrentActorId() const { return m_currentActorId; }
    // Null when "UI/ui" was not loaded or lacks them.
    const Sprite* GetActorBar() const { return m_actorBar.get(); }
    const Sprite* GetTargetIcon() const { return m_targetIcon.get(); }
    // Null when the particle set has no "speed_trail" or did not load.
    const ParticleEffect* GetSpeedTrail() const { return m_speedTrail.get(); }
    // Null before RecreateRenderTargets.
    const LightOverlayBatch* GetLightBatch() const { return m_lightBatch.get(); }
    const ColorTextureOverlay* GetOverlayEffect() const { return m_overlayEffect.get(); }

    // Quads the full batches dropped since the battle began; the first drop is logged.
    int32_t GetDroppedQuads() const { return m_droppedQuads; }
    // The cells of a layer under the view, grown for its depth and by margin cells, with clamp cut to it.
    iRect GetLayerTileRect(const TileMapLayer& layer, const fpVector2& drawPosition, bool clamp,
                           int32_t margin) const;

    // The entity records; null for an entity without one.
    const GameObjectVisual* FindGameObjectVisual(uint32_t id) const;
    const PhysicalObjectVisual* FindPhysicalObjectVisual(uint32_t id) const;
    const EffectVisual* FindEffectVisual(uint32_t id) const;
    const VisualProjectile* FindProjectileVisual(uint32_t id) const;
    const TileMapVisual* FindTileMapVisual(uint32_t id) const;
    const ProjectileTrails& GetTrails() const { return m_trails; }
    const std::vector<Beam>& GetBeams() const { return m_beams.GetBeams(); }
    const WorldTextList& GetWorldTexts() const { return m_worldTexts; }
    const PathMarkers& GetPathMarkers() const { return m_pathMarkers; }

    // The back decals of every ship's hull with the context's quad batch, before the world.
    void DrawHullBackDecals(DrawContext& context);
    // Refills the draw list and its side lists from the records and sorts the draw list.
    void GatherWorld();
    // Sorted; valid until the next gathering.
    const std::vector<DrawEntry>& GetDrawList() const { return m_drawList; }
    // Things that give light, drawn into the light map instead.
    const std::vector<ParticleEffect*>& GetLightParticles() const { return m_lightParticles; }
    const std::vector<const VisualTrail*>& GetLightTrails() const { return m_lightTrails; }
    // With a health bar and label in the overlay.
    const std::vector<const GameObjectVisual*>& GetVisibleObjects() const { return m_visibleObjects; }
    const std::vector<const GameObjectVisual*>& GetVisibleActors() const { return m_visibleActors; }
    // An object's health bar: its definition's three textures when it names them all (with its offset),
    // else its faction's background and fill with the common lost-health bar. Looked up once per name.
    void GetHealthBarTextures(const GameObject& object, Texture& background, Texture& lost, Texture& fill,
                              fpVector2& offset);
    // The aim marker's scale now: between pop + 0.85 and pop + 0.9 over the two-second pulse.
    float GetAimMarkerScale() const;
    // The environment number at a point in draw space: that of the room under it, 0 outside every ship.
    int32_t FindEnvironmentAt(const fpVector2& point) const;
    // An in-front effect at depth 0 shows only beside open or explored space, unless forced.
    bool IsEffectShown(const ParticleEffect& effect, const EffectParticle& entry, bool forced,
                       float depth) const;

private:
    // They reach the maps, the caches and the batch the ships are built and drawn with.
    friend struct TileMapVisual;
    friend struct TileLayerVisual;

    // The textures the overlay pass draws.
    struct OverlayTextures
    {
        Texture objectiveDoor;
        Texture aimBlocked;
        Texture laserSmoke;
        Texture blob;
        Texture explosionRadius;
        Texture shieldBeam;
        Texture damage;
    };
    struct BlastRing
    {
        fpVector2 centre;
        float radius = 0.0f;
    };
    enum FogTileIndex : size_t
    {
        kFogSoft,
        kFogHalfSoft,
        kFogDiagonal,
        kFogDiagonalMirroredU,
        kFogDiagonalMirroredV,
        kFogDiagonalMirroredBoth,
        kFogTileCount,
    };

    Visualizer(AssetHandler& assets, World& world);
    void Connect();
    void LoadFogTiles();
    void LoadSprites();
    void LoadTexturesAndFonts();

    void OnEntityAdded(Entity& entity);
    void OnTileMapChanged(TileMap& tileMap);
    void OnEntityRemoved(Entity& entity);
    void OnTerritoryChanged();

    // The actor at the current index of the turn list, unless it is gone or marked removed.
    const Actor* FindCurrentActor() const;
    void UpdateConversationFade(float dt);
    void UpdateSpeedTrail(float dt);
    void UpdateHullSeeds();
    void UpdateActorBar(float dt);
    void UpdateLetterbox(float dt);
    void UpdateAimMarker(float dt);
    void UpdateCurrentActor();

    // The entity visuals' steps, which later parts of the renderer fill.
    void UpdateGameObjectVisuals(float dt);
    void UpdateTrails(float dt);
    void UpdateProjectileVisuals(float dt);
    void UpdateEffectVisuals(float dt);
    void UpdatePhysicalObjectVisuals();
    void UpdateBeams(float dt);
    // The path markers' own colour overlay, made anew with the render targets.
    void RecreatePathMarkerOverlay();
    void UpdatePathMarkers(float dt);
    void UpdateWorldTexts();
    void UpdateDecals(float dt);
    void BuildHull(TileMapVisual& visual, Random& random);
    // The world pass's steps, likewise.
    void PrepareWorldTexts();
    void RenderLightMap(DrawContext& context);
    // A light layer's decals over the rectangle; their characters' effects all give light.
    void CollectLightDecals(const TileLayerVisual& layer, const fpRect& rect,
                            std::vector<const SpriteDecal*>& sprites,
                            std::vector<const CharacterDecal*>& characters);
    void DrawFogTiles(DrawContext& context, const TileLayerVisual& layer);
    void CountDropped(int32_t quads);

    // The overlay pass: backdrop and speed trail, then the lit world, its markers and the screen's texts.
    void DrawScreenPass(DrawContext& context);
    // The tile maps' draw positions by slot, into the light batch.
    void SetSlotOffsets();
    // The world's pointers, in screen units.
    void DrawPointers(DrawContext& context);
    void DrawWorldTexts(DrawContext& context, const fpMatrix4& transform);
    void DrawCaptions(DrawContext& context);
    // In the world camera, over the lit world: the aim previews' lines, then the markers.
    void DrawAimTrajectories(DrawContext& context);
    // Rings round where the preview's shot would burst: its end, and each hit for a shot bursting on hits.
    void AddBlastRings(const Projectile& projectile, bool cut);
    void DrawActorMarkers(DrawContext& context);
    void DrawAimMarker(QuadBatch& quads);
    void DrawHealthBars(QuadBatch& quads);
    void DrawModifierIcons(QuadBatch& quads);
    // The targets the current actor's selected action may strike.
    void DrawTargetMarkers(QuadBatch& quads);
    void DrawTargetIcon(QuadBatch& quads, const Actor& actor, uint32_t targetId);
    bool IsHealthBarShown(const GameObject& object) const;
    bool IsPlayerFactionTurn() const;
    Texture CachedHealthTexture(std::unordered_map<std::string, Texture>& cache, const std::string& key,
                                const std::string& name);
    // The draw list through the light batch, smoke particles through the quad batch with the smoke.
    void DrawWorldList(DrawContext& context);
    void BeginWorldBatch(DrawContext& context, int32_t blendMode, bool smoke);
    void DrawWorldEntry(DrawContext& context, const DrawEntry& entry, bool smokeBatch);

    void AddProjectileVisual(Projectile& projectile);
    void UpdateProjectileTrails(VisualProjectile& visual);
    // The packed premultiplied tint of the character an effect sits on, if any.
    std::optional<uint32_t> FindEffectTint(const Effect& effect) const;
    // A character's attached effects follow it in the list.
    void AddDrawEntry(const DrawEntry& entry);
    void AddEffectEntry(const ParticleEffect& effect, int32_t environment, const fpVector2& scale,
                        const EffectParticle& entry, float depth);
    void GatherTileMaps();
    void GatherLayerDecals(const TileLayerVisual& layer, const fpRect& view, int32_t baseOrder);
    void GatherGameObjects();
    void GatherEffects();
    void GatherPhysicalObjects();
    void GatherProjectiles();
    void GatherTrailsAndBeams();
    const RigidCharacterSimulator::CharacterRecord* FindCharacterRecord(uint32_t id) const;
    // The tile of a ship carries the outside or the revealed mark.
    bool IsOpenOrExplored(const iVector2& tile) const;

    AssetHandler& m_assets;
    World& m_world;
    // First, so that they are released last and no handler outlives what it reaches.
    std::vector<Event<>::ConnectionHandle> m_connections;
    double m_time = 0.0;
    float m_conversationFade = 1.0f;

    std::unique_ptr<ParticleManager> m_particles;
    RigidCharacterFactory m_characters;
    DynamicBackdrop m_backdrop;
    Letterbox m_letterbox;
    std::unique_ptr<LightOverlayBatch> m_lightBatch;
    std::unique_ptr<ColorTextureOverlay> m_overlayEffect;

    // Made in place and never moved: their layers point back at them.
    std::unordered_map<uint32_t, TileMapVisual> m_tileMapVisuals;
    // The decal index and placement lists every hull build shares.
    HullBuildCache m_hullCache;
    // By tile-set path, filled on first use.
    std::unordered_map<std::string, std::shared_ptr<const TileCoordinateList>> m_tileCoordinates;
    // Kept between layers.
    std::vector<const TextureSpan*> m_spanScratch;
    std::vector<int32_t> m_decalHits;
    // Decal textures and characters already reported missing.
    std::unordered_set<std::string> m_reportedDecals;
    // By id, which is the order the world listed the objects in.
    std::map<uint32_t, std::unique_ptr<GameObjectVisual>> m_gameObjectVisuals;
    std::unordered_map<uint32_t, std::unique_ptr<PhysicalObjectVisual>> m_physicalObjectVisuals;
    std::unordered_map<uint32_t, std::unique_ptr<EffectVisual>> m_effectVisuals;
    std::unordered_map<uint32_t, std::shared_ptr<VisualProjectile>> m_projectileVisuals;
    ProjectileTrails m_trails;
    BeamList m_beams;
    WorldTextList m_worldTexts;
    PathMarkers m_pathMarkers;

    std::vector<const SpriteDecal*> m_lightSprites;
    std::vector<const CharacterDecal*> m_lightCharacters;
    int32_t m_droppedQuads = 0;
    bool m_droppedReported = false;
    // The captions as laid out, and the strings they were laid out from.
    FontLayoutPtr m_topCaption;
    FontLayoutPtr m_bottomCaption;
    std::string m_topCaptionText;
    std::string m_bottomCaptionText;

    std::vector<DrawEntry> m_drawList;
    std::vector<ParticleEffect*> m_lightParticles;
    std::vector<const VisualTrail*> m_lightTrails;
    std::vector<const GameObjectVisual*> m_visibleObjects;
    std::vector<const GameObjectVisual*> m_visibleActors;
    // Kept between characters.
    std::vector<CollectedEmitter> m_emitters;
    // Environment numbers past the gradient's rows already reported.
    mutable std::unordered_set<int32_t> m_reportedEnvironments;
    std::shared_ptr<ParticleEffect> m_speedTrail;

    std::array<TextureRef, kFogTileCount> m_fogTiles;
    RenderTarget* m_lightTarget = nullptr;
    Texture m_lightLookup;
    // Holds the set its sprites were made from.
    std::shared_ptr<SpriteManager> m_uiSprites;
    SpritePtr m_targetIcon;
    SpritePtr m_actorBar;
    OverlayTextures m_textures;
    // Health-bar textures by texture or faction name, and faction backgrounds by faction name.
    std::unordered_map<std::string, Texture> m_healthTextures;
    std::unordered_map<std::string, Texture> m_healthBackgrounds;
    // Kept between frames.
    std::vector<fpVector2> m_aimPoints;
    std::vector<PolylinePoint> m_aimLine;
    std::vector<BlastRing> m_blastRings;
    std::vector<const GameObjectVisual*> m_numberedVisuals;
    std::shared_ptr<Font> m_labelFont;
    std::shared_ptr<Font> m_smallFont;
    std::shared_ptr<Font> m_headerFont;

    Camera2D m_camera;
    // The world camera's model-view positions back to the world, for texture-coordinate matrices.
    fpMatrix4 m_inverseWorldView = fpMatrix4::Identity();
    fpRect m_viewRect;
    fpRect m_marginRect;
    float m_aimPulseClock = 0.0f;
    float m_aimPop = 0.0f;
    uint32_t m_aimMarkerColour = 0;
    uint32_t m_currentActorId = 0;
    // The actor object itself, so that an id taken over by another actor counts as a change.
    const Actor* m_currentActorStamp = nullptr;
};

} // namespace vek
