/*
 * Drives the actors' share of each frame and answers who is current and whose turn it is. Update
 * first lets the current actor act and the turn pass on, then moves and animates every actor, and
 * last runs effects, aiming, alerts and barks. An unfinished sequence at the head of the queue
 * holds back the acting part unless it is of a kind that plays beside the actors. Cover, melee
 * targets and animation feed each other through flags on the actor, so a change in one may show
 * only on the next frame.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "game/actions/attacks/AttackStats.h"
#include "game/battle/Simulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>

namespace vek {
namespace {

// Heads of the queue that leave the actors running: a shot in flight, a conversation and the hub's own.
constexpr std::array<std::string_view, 4> kRunningHeads = {"projectile", "conversation", "actorEffect",
                                                           "teleport"};
// Rig states that keep an actor's pose until they end.
constexpr std::array<std::string_view, 5> kHeldStates = {"Fire", "LandLight", "Jump", "Aim", "ReAim"};
constexpr float kAimEpsilon = 1e-5f;
constexpr float kPostDelaySeconds = 1.0f;

template <size_t N> bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Gives std::map the strict ordering it needs for tile keys, by column and then row.
struct TileLess
{
    bool operator()(iVector2 a, iVector2 b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

} // namespace

// Returns null for an index outside the turn list, an id that is no longer registered, or an actor
// being removed. Each caller must handle null.
Actor* ActorSimulator::GetCurrentActor() const
{
    const auto& ids = m_world.TurnActorIds;
    const int32_t index = m_world.SelectedTurnActor;
    if (index < 0 || size_t(index) >= ids.size())
        return nullptr;
    Actor* actor = m_world.Registry.FindActor(ids[size_t(index)]);
    return actor && actor->RemovalState == 0 ? actor : nullptr;
}

bool ActorSimulator::AllSequencesFinished() const
{
    return m_world.FirstUnfinishedSequence() == nullptr;
}

bool ActorSimulator::IsCombat() const
{
    return m_world.GetSession().GetGameState() == GameState::Combat;
}

// Returns a reference, so an index outside the list yields World's NoFaction member rather than a
// temporary.
const std::string& ActorSimulator::GetTurnFaction() const
{
    const int32_t index = m_world.CurrentFactionIndex;
    if (index < 0 || size_t(index) >= m_world.TurnFactions.size())
        return m_world.NoFaction;
    return m_world.TurnFactions[size_t(index)];
}

void ActorSimulator::Update(const UpdateInfo& frame)
{
    const float dt = frame.dt;
    DebugFlags& debug = GetDebugFlags();
    Actor* current = GetCurrentActor();
    // A one-shot request: the flag is cleared first, even if there is no current actor to restore.
    if (debug.refill) {
        debug.refill = false;
        if (current) {
            RestoreHitPoints(*current);
            current->Cooldowns.clear();
            current->ExpiredCooldowns.clear();
            current->Uses.clear();
        }
    }
    if (debug.damage) {
        debug.damage = false;
        DamageInfo hit;
        hit.amount = 1;
        hit.canCrit = false;
        m_owner.GetGameObjectSimulator().ApplyHit(current ? current->Id : 0, hit, HitSource{}, 0);
    }
    if (m_world.AimTimer > 0.0f && AllSequencesFinished())
        m_world.AimTimer -= dt;
    UpdateLeaderOutsideCombat();
    if (debug.noClipActive)
        m_alerts.SkipEnemyIntro();
    UpdateActorSteps(dt);
    // Looked up again because the steps just run may have passed the turn on or removed the actor.
    // The same holds after UpdateActors.
    current = GetCurrentActor();
    if (current)
        m_owner.GetCameraSimulator().SetPanEnabled(m_mouseControl &&
                                                   !(current->Aiming && current->AimLocked));
    UpdateActors(dt);
    current = GetCurrentActor();
    if (current && m_rubberBand && IsCombat() && current->Aiming && current->WalkPath.steps.empty() &&
        IsPlayerControlled(*current))
        m_owner.GetCameraSimulator().ResumeAutoCamera(current);
    if (m_world.LoadoutsChanged) {
        RefreshCrewLoadouts();
        m_world.LoadoutsChanged = false;
    }
    UpdateActorEffectSequence();
    UpdateTeleportSequence(dt);
    m_aim.UpdateSequences(dt);
    m_alerts.Update();
    m_barks.Update(dt);
    m_knownTargets.DebugDraw();
}

// Keeps the leader selected while roaming, but only with no encounter or in one of kind Bar. With
// leader 7 and current actor 7 nothing happens; with no leader set (0) the selection is reset each
// time.
void ActorSimulator::UpdateLeaderOutsideCombat()
{
    if (m_world.GetSession().GetGameState() != GameState::Roaming || !AllSequencesFinished())
        return;
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    if (encounter && encounter->missionType != EncounterKind::Bar)
        return;
    const Actor* current = GetCurrentActor();
    if (m_world.LeaderActorId == 0 || m_world.LeaderActorId != (current ? current->Id : 0))
        ResetSelectionToLeader();
}

// Only a head that plays beside the actors lets them act, take input and end their turns.
void ActorSimulator::UpdateActorSteps(float dt)
{
    const Sequence* head = m_world.FirstUnfinishedSequence();
    // Runs before the early return, so modifiers keep updating while a sequence holds the actors.
    m_modifiers.Update();
    if (head && !IsOneOf(kRunningHeads, head->GetTypeName()))
        return;
    // The lock stops only the current actor's own update; actions already under way go on.
    if (m_world.InputLock.GetValue() == 0)
        UpdateCurrentActor(dt);
    m_actions.Update(dt);
    // A turn sequence may wait behind a head that lets actors run, such as a conversation.
    // Advancing again meanwhile would pass the turn on twice.
    const bool turnQueued =
        std::any_of(m_world.Sequences.begin(), m_world.Sequences.end(), [](const SequencePtr& sequence) {
            return sequence && !sequence->Done && sequence->GetTypeName() == "turn";
        });
    if (!turnQueued)
        CheckTurnAdvance();
}

bool ActorSimulator::IsReadyForNextActor(const Actor& actor) const
{
    return actor.WalkPath.steps.empty() && !actor.AiOrderPending && IsEverythingIdle() &&
           actor.ActionState == Actor::kNoAction;
}

// Passes the turn on once the current actor is idle and done. With no current actor it moves on at
// once, so combat does not stall on a removed one.
void ActorSimulator::CheckTurnAdvance()
{
    if (!IsCombat())
        return;
    if (Actor* current = GetCurrentActor()) {
        if (!IsReadyForNextActor(*current) || !TurnSimulator::IsActorDone(*current))
            return;
        SequenceSimulator& sequences = m_owner.GetSequenceSimulator();
        // Both waits are queued before NextActor is called and can add up: a delay of 0.5 with the
        // debug flag on gives 1.5 seconds. The delay is zeroed so that it is queued only once.
        if (current->PostActionDelay > 0.0f) {
            sequences.QueueWait(current->Id, "", current->PostActionDelay);
            current->PostActionDelay = 0.0f;
        }
        if (GetDebugFlags().postDelay)
            sequences.QueueWait(current->Id, "", kPostDelaySeconds);
    }
    m_owner.GetTurnSimulator().NextActor(1);
}

void ActorSimulator::UpdateActors(float dt)
{
    bool changed = false;
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        m_movement.UpdateActor(dt, actor);
        if (!actor.Aiming)
            m_aim.RemoveAimPreview(actor);
        UpdateChargeEffect(actor);
        if (actor.Active && actor.TurningAim &&
            std::fabs(actor.AimTargetAngle - actor.AimAngle) > kAimEpsilon)
            StepAimAngle(dt, actor);
        if (actor.RefreshAnimation || (actor.InCover && !actor.WalkPath.steps.empty())) {
            // A held pose must not be cut short, so the request stays set and is tried again next
            // frame. Melee targets are still refreshed meanwhile if the actor is aiming.
            if (IsOneOf(kHeldStates, actor.GetAnimationStateName())) {
                actor.RefreshAnimation = true;
                changed = changed || actor.Aiming;
            } else {
                actor.RefreshAnimation = false;
                UpdateCover(actor);
                changed = true;
            }
        } else if ((!actor.MeleeTargets.empty() || actor.HasMeleeOrder()) && !actor.WalkPath.steps.empty()) {
            changed = true;
        }
        UpdateGreyOut(dt, actor);
    });
    // Waits until the loop is over, because adjacency depends on where every actor has ended up
    // this frame.
    if (changed)
        RefreshMeleeTargets();
}

// Keeps one effect on a charging actor, with id 0 meaning none. Engaging in melee ends it just as
// the end of charging does. If the effect has vanished by itself, the lookup fails and a new one
// is spawned.
void ActorSimulator::UpdateChargeEffect(Actor& actor)
{
    EntitySimulator& entities = m_owner.GetEntitySimulator();
    if (!actor.Charging || !actor.MeleeTargets.empty() || actor.HasMeleeOrder()) {
        if (actor.ChargeEffectId != 0)
            entities.RemoveEntityById(actor.ChargeEffectId, false, true);
        actor.ChargeEffectId = 0;
        return;
    }
    const WeaponDefinition* weapon = GetWeaponDefinition(actor);
    if (!weapon || weapon->ChargeEffect.empty())
        return;
    const fpVector2 muzzle = actor.Body.GetPosition();
    if (Entity* effect = m_world.Registry.FindEntity(actor.ChargeEffectId))
        effect->Body.SetPosition(muzzle);
    else if (Effect* spawned = entities.SpawnEffect(weapon->ChargeEffect.view(), muzzle, 0.0f, true))
        actor.ChargeEffectId = spawned->Id;
}

// Returns 0 for no cover. A current action rules cover out unless its definition allows it and the
// player controls the actor. A guard crouch counts as 3 whatever the surroundings, but only after
// all the refusals above it.
int32_t ActorSimulator::GetCoverValue(const Actor& actor) const
{
    const ActorDefinition& definition = *actor.ActorDef;
    const bool actionForbidsCover =
        actor.CurrentAction && (!actor.CurrentAction->Definition->useCover || !IsPlayerControlled(actor));
    if (!definition.canTakeCover || actor.Charging || actor.Evacuating || !actor.MeleeTargets.empty() ||
        actor.HasMeleeOrder() || actionForbidsCover || !actor.WalkPath.steps.empty() || !actor.Node ||
        ModifierSimulator::DisablesCover(actor))
        return 0;
    return actor.GuardCrouch ? 3 : m_movement.GetCoverValue(actor);
}

void ActorSimulator::UpdateCover(Actor& actor)
{
    const int32_t cover = IsCombat() ? GetCoverValue(actor) : 0;
    // Only the step between none and some matters: going from 1 to 3 changes nothing, so trigger,
    // sound and collision box switch once per change. Outside combat the value is 0, which brings
    // everyone out of cover.
    if ((cover != 0) == actor.InCover)
        return;
    actor.InCover = cover != 0;
    const ActorDefinition& definition = *actor.ActorDef;
    actor.RaiseAnimationTrigger(actor.InCover ? "enterCover" : "leaveCover");
    actor.AnimationChanged = true;
    m_world.PlaySoundAtEntity(actor.InCover ? definition.enterCoverSound : definition.leaveCoverSound, actor,
                              1.0f, 1.0f);
    m_owner.GetPhysicsSimulator().SetCollisionBox(actor, actor.InCover ? definition.inCoverCollisionBox
                                                                       : definition.collisionBox);
}

void ActorSimulator::UpdateGreyOut(float dt, Actor& actor)
{
    const Constants& constants = Constants::GetDefault();
    const bool grey = IsCombat() && !actor.Waiting && GetTurnFaction() == m_world.PlayerFaction &&
                      TurnSimulator::IsActorDone(actor);
    const float target = grey ? constants.grayedOutAmountNoActions : 0.0f;
    const float step = constants.grayedOutFadeSpeed * dt;
    // Moves towards the target without passing it. With a target of 0.5 and a step of 0.2, the
    // level goes 0.2, 0.4, 0.5, and fades back to 0 the same way.
    actor.GreyLevel = target > actor.GreyLevel ? std::min(target, actor.GreyLevel + step)
                                               : std::max(target, actor.GreyLevel - step);
}

// Rebuilds who can strike whom from the tiles of standing, non-flying actors. All positions are
// mapped first, so each actor then needs only six lookups instead of a comparison with every other
// actor.
void ActorSimulator::RefreshMeleeTargets()
{
    std::map<iVector2, Actor*, TileLess> standing;
    m_world.Registry.Actors.ForEach([&standing](Actor& actor) {
        if (actor.WalkPath.steps.empty() && !actor.ActorDef->isFlying)
            standing[actor.GetTilePosition()] = &actor;
    });
    static constexpr std::array<iVector2, 6> kSides = {iVector2{-1, -1}, iVector2{-1, 0}, iVector2{-1, 1},
                                                       iVector2{1, -1},  iVector2{1, 0},  iVector2{1, 1}};
    const bool combat = IsCombat();
    static const const_string_ref kMelee("melee");
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        // Must be read before the list is cleared, as it is what the new state is compared with
        // below.
        const bool hadTargets = !actor.MeleeTargets.empty() || actor.HasMeleeOrder();
        actor.MeleeTargets.clear();
        const bool canPunch =
            std::any_of(actor.Actions.begin(), actor.Actions.end(),
                        [](const ActionPtr& action) { return action->Definition->GetName() == kMelee; });
        if (combat && actor.Node && actor.WalkPath.steps.empty() && !actor.ActorDef->isFlying && canPunch) {
            bool left = false;
            bool right = false;
            const iVector2 tile = actor.GetTilePosition();
            for (const iVector2 side : kSides) {
                const auto found = standing.find(iVector2{tile.x + side.x, tile.y + side.y});
                if (found == standing.end() || found->second->Faction == actor.Faction ||
                    found->second->NoHitPoints)
                    continue;
                actor.MeleeTargets.push_back(found->second->Id);
                (side.x < 0 ? left : right) = true;
            }
            // Turns the actor only when its enemies are all on one side. With one on the left and
            // Facing.x at 1, it flips to -1; with enemies on both sides it stays as it is.
            if (left != right && actor.GetCurrentActionName() != kMelee && (actor.Facing.x < 0.0f) != left)
                actor.Facing.x = -actor.Facing.x;
        }
        const bool hasTargets = !actor.MeleeTargets.empty();
        // In AiStep 2 a standing melee order counts as still engaged even with no target beside
        // the actor. If the order is all it had, nothing has changed and its aim is kept.
        const bool changed =
            actor.AiStep == 2 && !hasTargets ? hadTargets != actor.HasMeleeOrder() : hadTargets != hasTargets;
        if (!changed)
            return;
        actor.RefreshAnimation = true;
        // An aim taken before the melee state changed is dropped, except by a charging actor.
        if (actor.Aiming && !actor.Charging && actor.CurrentAction) {
            actor.Aiming = false;
            actor.AimLocked = false;
            m_actions.CancelAction(actor);
        }
    });
}

// Applies the saved loadouts to the crew present in the world; names without an actor or a loadout
// are skipped.
void ActorSimulator::RefreshCrewLoadouts()
{
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    for (const ItemPool::Entry& crew : items.Crew.Entries) {
        Actor* actor = FindActorByName(crew.Name);
        const Loadout* loadout = items.FindLoadout(crew.Name);
        if (!actor || !loadout)
            continue;
        const std::string& weapon = ItemCollection::GetName(items.Inventory, loadout->Weapon);
        // An empty or unknown weapon name falls back to the weapon in the actor's definition. The
        // hat has no such fallback.
        const bool known = !weapon.empty() && WeaponDefinition::GetTable().FindRecord(weapon) != nullptr;
        SetWeapon(*actor, known ? const_string_ref(weapon) : actor->ActorDef->weapon);
        SetHat(*actor, const_string_ref(ItemCollection::GetName(items.Hats, loadout->Hat)));
    }
}

} // namespace vek
