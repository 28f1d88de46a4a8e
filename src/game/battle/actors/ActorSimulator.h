#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/battle/actors/ActorActionSimulator.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/battle/actors/AlertSimulator.h"
#include "game/battle/actors/BarkSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/actors/MovementSimulator.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vek {

class Actor;
class Entity;
class GameObject;
class SequenceActorEffect;
class SequenceTeleport;
class Simulator;
class WeaponDefinition;
class World;
struct UpdateInfo;
struct fpRect;
struct UserInput;

// The actors of every faction and their sub-simulators. Every actor that joins the battle gets its actions,
// perks and hit points here; each frame it runs the rules every actor shares (aim turning, cover, greying
// out a finished turn, the adjacent melee targets), plays the hit point and teleport steps of the sequence
// queue and asks for the next actor once the current one is done. Main thread only.
class ActorSimulator
{
public:
    // Process-wide switches of the debug options; nothing in the game sets them, a developer's tool may.
    struct DebugFlags
    {
        // Full hit points and no cooldowns for the current actor, once.
        bool refill = false;
        // A hit of one point on the current actor, once.
        bool damage = false;
        // Every actor that finishes its turn also waits a second.
        bool postDelay = false;
        // The current player actor follows the camera's centre, free of the path graph; asked for, and in
        // force.
        bool noClip = false;
        bool noClipActive = false;
    };
    static DebugFlags& GetDebugFlags();

    ActorSimulator(Simulator& owner, World& world);
    ActorSimulator(const ActorSimulator&) = delete;
    ActorSimulator& operator=(const ActorSimulator&) = delete;
    ~ActorSimulator();

    void Update(const UpdateInfo& frame);
    // Selection keys and taps on crew members in the player's turn, then the current action's input, and a
    // tap on an enemy that the action left alone attacks it; never consumes the input.
    bool HandleInput(UserInput& input);

    // The effective definition from the actor's definition, the campaign's equipment and its modifiers, and
    // its actions, action changes, attack modifiers and hit points brought in line with it.
    void RebuildActorActions(Actor& actor);
    // One perk per perk name of the persona's reached levels, leaving out those another names obsolete.
    void RebuildActorPerks(Actor& actor);
    // Full hit points of its effective definition.
    void RestoreHitPoints(Actor& actor);
    // The override's weapon while it has one, else its own; null (logged once a name) for a name the weapon
    // table lacks.
    const WeaponDefinition* GetWeaponDefinition(const Actor& actor);
    bool HasWeaponOverride(const Actor& actor) const;
    // Shots a turn: the weapon's, scaled and raised by the actor's ammunition properties unless overridden.
    int32_t GetAmmo(const Actor& actor);
    void SetWeapon(Actor& actor, const_string_ref weapon);
    // The weapon it fires instead of its own; the empty name ends the override.
    void SetWeaponOverride(Actor& actor, const_string_ref weapon);
    void SetHat(Actor& actor, const_string_ref hat);
    // Adds the hat to the campaign's hats; false, changing nothing, for an unknown or owned hat.
    bool UnlockHat(const_string_ref hat);
    // Each crew member's hat goes into its saved loadout.
    void StoreCrewHats();

    // Makes the leader the only member of the party and the only current actor.
    void ResetSelectionToLeader();
    bool IsPlayerControlled(const Actor& actor) const;
    // No walk under way or paused anywhere.
    bool IsEverythingIdle() const;

    // The game object that holds the tile: a standing actor (not `excluded`) or cover, else an actor walking
    // there; with `overlap` also a plain object whose box reaches into it. Null when none does.
    GameObject* FindActorAtTile(iVector2 tile, const Actor* excluded, bool overlap) const;
    // The tiles within the area for which `FindActorAtTile` without overlap finds a holder, gathered once
    // for many tile questions in a row; sorted, each once.
    void GatherOccupiedTiles(const fpRect& area, const Actor* excluded, std::vector<iVector2>& out) const;
    static bool IsOccupiedIn(const std::vector<iVector2>& occupiedTiles, iVector2 tile);
    // The ids of the enemies (actors only, or every game object) on the six side neighbours of the tile
    // that do not fly; out is emptied first.
    void CollectAdjacentTargets(const Actor& actor, iVector2 tile, bool actorsOnly,
                                std::vector<uint32_t>& out) const;
    bool HasAdjacentTargets(const Actor& actor, iVector2 tile, bool actorsOnly) const;
    // The tiles of every game object that `HasAdjacentTargets` (not actors only) counts for the actor, so
    // that many tiles can be asked in a row through `HasTargetBeside`.
    void GatherTargetTiles(const Actor& actor, std::vector<iVector2>& out) const;
    static bool HasTargetBeside(const std::vector<iVector2>& targetTiles, iVector2 tile);
    // Appends the cover objects within half a tile of the box.
    void CollectEntitiesNearBox(float x, float y, float width, float height,
                                std::vector<uint32_t>& out) const;
    // Of the objects at the tile the entity may use for the functions, the one of the highest priority (the
    // later of equals); null for none.
    GameObject* FindBestInteractable(iVector2 tile, uint32_t entityId, int32_t functions) const;
    // The same at the entity's own tile.
    GameObject* FindInteractableAt(const Entity& entity, int32_t functions) const;
    // Its current step drops, climbs back up or flies.
    bool IsOnDropOrFlightStep(const Actor& actor) const;
    // Plans the actor's walk to the tile; true when it has one, or already stands there.
    bool CanReachTile(Actor& actor, iVector2 tile, bool ignoreOccupancy);
    // The destination of its walk, else its own tile.
    iVector2 GetTargetTile(const Actor& actor) const;
    // Its own cell or its walk's destination is visible.
    bool IsActorVisible(const Actor& actor) const;
    Actor* FindActorByName(std::string_view name) const;
    // The waking turrets wake, and the alerts follow.
    void ActivateTurrets();
    // Wakes the actor unless it never wakes, and counts the damage of this turn.
    void OnActorHit(Actor& actor, int32_t damage);
    // Every actor of the faction stands up from its guard crouch.
    void EndGuardCrouch(std::string_view faction);
    // Queues the hit points it shrugs off the damage of this turn, then forgets that damage.
    void ApplyDamageShrug(Actor& actor);
    // A sprint past the walking budget costs the turn's remaining actions.
    void EndWalk(Actor& actor, float distanceWalked);
    // For a done actor: an enemy that may post-charge gets one more action, else the turn finishes.
    void OnActorTurnDone(Actor& actor);
    // Nothing left this turn; the modifiers count the turn down.
    void FinishActorTurn(Actor& actor);

    MovementSimulator& GetMovementSimulator() { return m_movement; }
    AimSimulator& GetAimSimulator() { return m_aim; }
    BarkSimulator& GetBarkSimulator() { return m_barks; }
    KnownTargetsSimulator& GetKnownTargetsSimulator() { return m_knownTargets; }
    ModifierSimulator& GetModifierSimulator() { return m_modifiers; }
    ActorActionSimulator& GetActionSimulator() { return m_actions; }
    AlertSimulator& GetAlertSimulator() { return m_alerts; }
    // The actor whose turn it is; null when none is, or it is gone.
    Actor* GetCurrentActor() const;

private:
    void OnEntityAdded(Entity& entity);
    void OnEntityRemoved(Entity& entity);
    void OnGameStateChanged();
    // The tile's holder among the listed objects; with a rectangle also a plain object whose box reaches in.
    GameObject* FindHolder(const std::vector<Entity*>& listed, iVector2 tile, const Actor* excluded,
                           const fpRect* overlapRect) const;
    // A listed object that holds its own tile (not yet asked which tile); null when it holds none.
    static GameObject* AsHolder(Entity& listed, const Actor* excluded);
    // An actor (not `excluded`) walking to the tile.
    GameObject* FindWalkingTo(iVector2 tile, const Actor* excluded) const;
    static bool IsTargetFor(const Actor& actor, const GameObject& object);

    bool AllSequencesFinished() const;
    bool IsCombat() const;
    // The faction whose turn it is.
    const std::string& GetTurnFaction() const;
    void HandleSelectionKeys(UserInput& input);
    // True when the tapped tile's actor takes the turn.
    bool SelectTappedActor(const Actor& current, const UserInput& input);
    // The tapped point and its tile column: the cursor's after it took a tap, else this frame's tap while
    // the actor has no action; false for none.
    bool FindTapTarget(const Actor& current, const UserInput& input, fpVector2& point, int32_t& column) const;
    void TapToAttack(Actor& current, const UserInput& input);
    // Selects and confirms "attack" and aims it at the point, when allowed.
    void AimAttackAt(Actor& current, fpVector2 point);
    void UpdateLeaderOutsideCombat();
    void UpdateActorSteps(float dt);
    void UpdateCurrentActor(float dt);
    void SetNoClip(Actor& actor);
    void CheckTurnAdvance();
    bool IsReadyForNextActor(const Actor& actor) const;
    void UpdateActors(float dt);
    void UpdateChargeEffect(Actor& actor);
    void UpdateCover(Actor& actor);
    int32_t GetCoverValue(const Actor& actor) const;
    void UpdateGreyOut(float dt, Actor& actor);
    void RefreshMeleeTargets();
    void RefreshCrewLoadouts();
    void UpdateActorEffectSequence();
    void ApplyActorEffect(SequenceActorEffect& effect, Actor& actor);
    void UpdateTeleportSequence(float dt);
    void RunTeleportPhase(SequenceTeleport& teleport, Actor& actor, float dt);

    Simulator& m_owner;
    World& m_world;
    MovementSimulator m_movement;
    AimSimulator m_aim;
    BarkSimulator m_barks;
    KnownTargetsSimulator m_knownTargets;
    ModifierSimulator m_modifiers;
    ActorActionSimulator m_actions;
    AlertSimulator m_alerts;
    std::vector<ConnectionHandle> m_connections;
    // Read once, when the battle starts.
    bool m_rubberBand = false;
    bool m_mouseControl = false;
    std::unordered_set<const_string_ref> m_missingWeapons;
};

} // namespace vek
