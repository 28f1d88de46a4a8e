#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/script/Sequence.h"
#include "game/session/camera/Camera2D.h"
#include "game/session/camera/TacticsCursor.h"
#include "game/session/campaign/ObjectiveState.h"
#include "game/world/EntityRegistry.h"
#include "game/world/LootDraw.h"
#include "game/world/MessageRecord.h"
#include "game/world/SpawnCounter.h"
#include "game/world/entities/ChangeTracker.h"
#include "game/world/entities/Projectile.h"
#include "game/world/paths/PathPreview.h"
#include "game/world/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vek {

class EncounterDefinition;
class GameSession;
class PathFinder;
class PathTree;
class PointerVisual;
class Tileset;
class WorldEntityHooks;
struct PersonaState;

// The shared state of one battle: its entities and ships, their lookups, the physics world, the camera,
// the sequence queue, the encounter and alarm state and the event channels. The simulators change the
// members directly. Main thread only once the game runs.
class World
{
public:
    // The state of the battle camera's control, shared by the camera simulator, actions and the HUD.
    struct ViewControl
    {
        // The camera follows a computer-controlled actor's turn.
        bool ActionFlag = false;
        fpVector2 FocusPoint;
        float FocusValues[2] = {0.0f, 0.0f};
        fpVector2 PanOffset;
        bool PanLocked = false;
        bool Panned = false;
        float PanHoldTimer = 0.0f;
        float ZoomRestore = 1.0f;
        float ControlTimer = 0.0f;
    };

    struct BulletTime
    {
        float Cooldown = 0.0f;
        // Seconds on the tactics camera's clock.
        double EndTime = 0.0;
        float Blend = 0.0f;
        // 0 until bullet time first starts, then 1 to 3.
        int32_t Kind = 0;
    };

    // The battle camera's shake request {time left, duration, strength, easing}, kept by the camera
    // simulator; the object rules write it too.
    struct CameraShake
    {
        float TimeLeft = 0.0f;
        float Duration = 0.0f;
        float Amplitude = 0.0f;
        int32_t Easing = 0;
    };

    // A weapon's kick of the camera against the shot {duration, time left, push in pixels, easing}.
    struct CameraRecoil
    {
        float Duration = 0.0f;
        float TimeLeft = 0.0f;
        fpVector2 Kick;
        int32_t Easing = 0;
    };

    // The camera simulator moves the view's focus point towards the target each frame.
    struct CameraFocus
    {
        CameraShake Shake;
        CameraRecoil Recoil;
        // A short jolt of the view along y, pixels, for the seconds left.
        float Kick = 0.0f;
        float KickTimeLeft = 0.0f;
        fpVector2 Target;
        // The camera stays where it is until the automatic camera resumes or a camera step begins.
        bool Hold = false;
    };

    // An entity drawn tinted after a hit, for the duration.
    struct HitFlash
    {
        uint32_t EntityId = 0;
        float TimeLeft = 0.0f;
        float Duration = 0.0f;
    };

    // An entity drawn shaken after a hit: its offset this frame, pixels.
    struct HitShake
    {
        uint32_t EntityId = 0;
        fpVector2 Offset;
        int32_t Easing = 0;
        float Amplitude = 0.0f;
        float TimeLeft = 0.0f;
        float Duration = 0.0f;
    };

    struct Attachment
    {
        uint32_t CarrierId = 0;
        // On the carrier's rigid character.
        const_string_ref Locator;
    };

    enum TurretStateValue : int32_t
    {
        kTurretsOff = 0,
        kTurretsWaking = 1,
        kTurretsAwake = 2,
    };
    // A pointer's name and the entity it marks (0 for a plain position).
    using PointerKey = std::pair<std::string, uint32_t>;

    static constexpr int32_t kEncounterStateCount = 4;
    static constexpr int32_t kTurretStateCount = 3;

    // The session must outlive the world.
    explicit World(GameSession* session);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Deletes the entities without events.
    ~World();

    GameSession& GetSession() const { return *m_session; }

    // Lookups; null when absent.
    TileMap* FindTileMapById(uint32_t tileMapId) const { return Registry.FindTileMap(tileMapId); }
    Entity* FindPendingEntity(uint32_t id) const;

    // Tile queries in world tiles of 120 x 60 pixels.
    TileMap* FindTileMapAtTile(iVector2 tile) const;
    TileMap* FindTileMapAtPosition(fpVector2 position) const;
    uint32_t GetTileMapIdAtEntity(const Entity& entity) const;
    uint32_t GetTileFlagsAt(iVector2 tile, uint32_t fallback) const;
    fpVector2 GetTileMapDrawOffset(const Entity& entity) const;
    bool IsTileClear(iVector2 tile, bool checkNeighbours) const;
    bool IsEntityTileClear(const Entity& entity, bool checkNeighbours) const;

    // Queued for the ambient player only with a volume above 0 and a cue name.
    void PlaySound(const_string_ref cue, float volume, float pitch);
    void PlaySoundAt(const_string_ref cue, fpVector2 position, float volume, float pitch);
    void PlaySoundAtEntity(const_string_ref cue, const Entity& entity, float volume, float pitch);

    PersonaState* FindPersonaState(const Actor& actor);
    const PersonaState* FindPersonaState(const Actor& actor) const;
    bool MatchesCurrentEncounter(std::string_view name, bool emptyMatches) const;
    // The mission objectives, then those of the available quests of this encounter. Valid until the next
    // call.
    const std::vector<ObjectiveState*>& CollectCurrentObjectives();
    const std::vector<ObjectiveState*>& GetCurrentObjectives() { return CollectCurrentObjectives(); }
    // The first entry of Sequences not yet done; null when there is none.
    Sequence* FirstUnfinishedSequence() const;
    bool IsConversationPlaying() const;
    int32_t CountUnitsOnTiles(std::span<const iVector2> tiles) const;
    void ResetControlTimer() { View.ControlTimer = 1.0f; }
    void HoldCamera()
    {
        CameraState.Target = View.FocusPoint;
        CameraState.Hold = true;
    }

    // Entities joining and leaving, for the entity simulator. Without hooks no bodies or characters are made.
    void SetEntityHooks(WorldEntityHooks* hooks) { m_hooks = hooks; }
    // Gives the entity the next free id and, unless it is a ship, the id of the ship under it.
    uint32_t AssignEntityId(Entity& entity);
    uint32_t AssignActionId();
    // Character, bodies, registration, then EntityAdded. The entity must have its id.
    Entity& AddEntity(std::unique_ptr<Entity> entity);
    // Joins at the next AddPendingEntities.
    Entity& QueueEntity(std::unique_ptr<Entity> entity);
    void AddPendingEntities();
    // Marks it (removal state 1, or 2 when silent) and queues it once; it leaves at the next flush.
    void RemoveEntity(Entity& entity, bool silent);
    // Removes every queued entity, also those queued meanwhile by handlers and by ships' removals.
    void FlushRemovals();

    // The world's own part of a save; the entities are saved apart. A failed load leaves the world partly
    // filled, not to be used; it throws InputArchive::CorruptData.
    void SaveState(OutputArchive& out) const;
    void LoadState(InputArchive& in);

    Event<Entity&> EntityAdded;
    Event<Entity&> EntityRemoved;
    Event<> EncounterStarted;
    Event<TileMap&> TileMapBuilt;
    Event<> MovementOptionsChanged;
    Event<> MissionExitConfirmed;

private:
    GameSession* m_session;

public:
    PhysicsWorld Physics;
    // By file name.
    std::map<std::string, std::shared_ptr<Tileset>> Tilesets;
    Camera2D Camera;
    ViewControl View;
    CameraFocus CameraState;
    // Kept by the hit-feedback simulator; one entry per entity.
    std::vector<HitFlash> HitFlashes;
    std::vector<HitShake> HitShakes;
    // The beams to show, (source id, target id), ascending by source, then target.
    std::vector<std::pair<uint32_t, uint32_t>> BeamPairs;
    TacticsCursor Cursor;
    std::optional<iVector2> ForcedMoveTile;
    BulletTime BulletTimeState;
    // Game objects made from settled physical objects, sorted.
    std::vector<uint32_t> SettledObjectIds;
    // 0 means none.
    uint32_t LeaderActorId = 0;
    uint32_t PlayerShipId = 0;
    uint32_t EvacShipId = 0;
    // The entities whose characters keep animating away from the view, ascending; rebuilt every frame by
    // the physics. Not saved.
    std::vector<uint32_t> AlwaysAnimateIds;
    // Seconds left of the pause in which a ship's docking doors open or close; 0 when none runs. Not saved.
    float DockingPause = 0.0f;
    std::vector<uint32_t> CrewIds;
    // The crew the player leads, in order; rebuilt from the live crew after a load, not saved.
    std::vector<uint32_t> Party;
    std::set<std::string> LostCrew;
    // Set by the crew menus when a loadout changed; the actor simulator equips the crew and clears it.
    bool LoadoutsChanged = false;
    int32_t RoundNumber = 0;
    // Front entries finish first.
    std::vector<SequencePtr> Sequences;
    // The turn order.
    std::string NoFaction;
    std::vector<std::string> TurnFactions;
    int32_t CurrentFactionIndex = 0;
    std::vector<uint32_t> TurnActorIds;
    // Actors to be shown to their enemies at the next fog update. Not saved.
    std::vector<uint32_t> RevealQueue;
    int32_t SelectedTurnActor = 0;
    // The player's turn ended; the evacuation and zone rules each clear their own flag once they reacted.
    bool EvacTurnEnded = false;
    bool ZoneTurnEnded = false;
    // Set while the objectives of the player's turn end are handled.
    bool EndingPlayerTurn = false;
    // The crew still has to be placed aboard when the turns start.
    bool BoardingPending = false;
    // The walk search of the tile-map and movement simulators.
    std::shared_ptr<PathFinder> Paths;
    std::shared_ptr<PathTree> WalkTree;
    // One entry per node of the walk tree, in its cost order; not saved.
    std::vector<PathPreviewEntry> PreviewEntries;
    // Tiles of the doors the preview can open though it does not reach them; not saved.
    std::vector<iVector2> PreviewDoorTiles;
    // The walk action's cursor is on its target; not saved.
    bool WalkCursorOnTarget = false;
    std::unordered_set<const_string_ref> Features;
    // Action definition names the level disables for every actor. Not saved.
    std::unordered_set<const_string_ref> DisabledActionNames;
    std::shared_ptr<const EncounterDefinition> CurrentEncounter;
    // The encounter block.
    std::string EncounterLocation;
    std::vector<ObjectiveState> MissionObjectives;
    double EncounterStartTime = 0.0;
    uint32_t EvacTileMapId = 0;
    ::vek::LootDraw LootDraw;
    // The item names of the loot the crew picked up this mission, in order.
    std::vector<std::string> LootTaken;
    int32_t EncounterState = 0;
    float EncounterEndValue = 0.0f;
    // The alarm state.
    bool AlarmRaised = false;
    bool AlarmActivated = false;
    int32_t AlarmStep = -1;
    int32_t AlarmTimer = -1;
    int32_t TurretState = kTurretsOff;
    int32_t ReinforcementTier = 0;
    int32_t ReinforcementRounds = 0;
    float ReinforcementBudget = 0.0f;
    int32_t ReinforcementTierValue = 0;
    bool ActorsAlerted = false;
    bool MissionCompleteFlag = false;
    bool LastAlarmFlag = false;
    uint32_t LastActionId = 0;
    MessageRecord Message;
    std::unordered_map<uint32_t, Attachment> Attachments;
    SpawnCounter Spawns;
    // Set by the game object after construction.
    std::unique_ptr<RigidCharacterSimulator> Characters;
    EntityRegistry Registry;
    // Raised when a ship joins, leaves, docks, undocks or moves, so that what is derived from the ships
    // can be kept until they change; not saved.
    uint64_t ShipsRevision = 0;
    uint32_t LastEntityId = 0;
    std::unique_ptr<Projectile> PreviewProjectile;
    std::vector<Entity*> PendingRemovals;
    std::vector<std::unique_ptr<Entity>> PendingAdditions;
    std::string Label;
    std::string PlayerFaction = "drifters";
    // Screen 0's visible rectangle, set each frame by the game object.
    fpRect ScreenRect;
    // What the battle camera shows, in pixels; the HUD's focus rectangle in a battle.
    fpRect ViewRect;
    // Set when the HUD used the frame's input.
    bool HudInputUsed = false;
    // Set by the free-fire input while a touch aims, read by the battle renderer; cleared every frame.
    std::array<bool, 2> AimingTouchFlags{};
    // Time since the aim came to rest; a touch on the HUD starts it again, so that the touch aims at nothing.
    float AimTimer = 0.0f;
    // Set by the walk action while the cursor rests on the previewed destination.
    bool MoveConfirmReady = false;
    // The HUD fades out while set.
    bool HudHidden = false;
    // Held by the mission simulators (slot 0), level scripts (1) and the camera (2). Its value is the
    // freeze level: not 0 while the battle presentation is frozen; 2 or more also shows the letterbox.
    ChangeTracker InputLock;
    // The battle HUD's opacity, 0..1, kept by the HUD; a battle starts hidden and fades in.
    float HudAlpha = 0.0f;
    // The frame's hint text: written by the HUD's hint operations, emptied by the HUD after every update.
    std::string HintText;
    // The money the status bar shows, counted towards the campaign's money by the HUD.
    struct MoneyCounter
    {
        // The campaign's money when the count began.
        int32_t Target = 0;
        int32_t Displayed = 0;
        // Units per second.
        float Rate = 0.0f;
    };
    MoneyCounter Money;
    // How dark the battle is drawn on the second screen, 0..1.
    float SecondScreenDimming = 0.0f;
    // Set while a crew member has "LootDetection": the minimap then shows loot through the fog.
    bool LootDetection = false;
    // Seconds left of a full-screen flash.
    float FlashTime = 0.0f;
    Color4 FlashColor = Color4White();
    // The cinematic captions above and below the battle, written by the presentation and drawn by the
    // battle renderer, which writes back how many glyphs the bottom one was laid out with.
    struct CaptionState
    {
        std::string Top;
        std::string Bottom;
        // Characters of the bottom caption shown so far.
        int32_t RevealedCharacters = 0;
        // Seconds into the fade out of Duration; a duration not above 0 shows them fully.
        float FadeTimer = 0.0f;
        float FadeDuration = 0.0f;
        int32_t BottomGlyphCount = 0;
    };
    CaptionState Captions;
    // Kept by the pointer simulator, drawn by the battle renderer and the minimap.
    std::map<PointerKey, std::unique_ptr<PointerVisual>> Pointers;

private:
    void RemoveNow(Entity& entity);

    WorldEntityHooks* m_hooks = nullptr;
    std::vector<ObjectiveState*> m_currentObjectives;
};

} // namespace vek
