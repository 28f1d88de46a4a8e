#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/actions/Action.h"
#include "game/definitions/actors/AimCurve.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/world/entities/ActorModifier.h"
#include "game/world/entities/GameObject.h"
#include "game/world/paths/Graph.h"
#include "game/world/paths/TilePath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vek {

class ActorDefinition;
class PerkData;
struct GraphNode;

// A unit of a battle: a game object with actions, perks, modifiers and movement state (object type 1).
// The turn, alert and movement values without names here are kept by the battle simulators.
class Actor : public GameObject
{
public:
    // One attack modifier of a modifier on the actor, by the modifier's display name.
    struct DamageModifier
    {
        const_string_ref Source;
        DamageInfo Damage;
    };

    Actor(std::shared_ptr<const ActorDefinition> definition, Random& random);
    ~Actor() override;

    void Save(OutputArchive& out) const override;
    // Rebuilds the perks and actions by name; an action whose definition is gone is left out and logged.
    // Throws InputArchive::CorruptData; the actor is not to be used after a throw.
    void Load(InputArchive& in) override;

    // The tile of the pending path's first step, else the entity's own.
    iVector2 GetTilePosition() const;
    // The empty name without a current action.
    const_string_ref GetCurrentActionName() const;
    // The attack modifiers count while the actor has no weapon of its own in hand, carries a second one,
    // or its current action takes the bonuses.
    static bool CanUseWeaponAttacks(const Actor& actor);
    // A facing-relative aim angle as an absolute one in [0, 2pi): mirrored for a "flip_x" actor facing left.
    static float NormalizeAimAngle(const Actor& actor, float angle);
    static float GetNormalizedAimAngle(const Actor& actor)
    {
        return NormalizeAimAngle(actor, actor.AimAngle);
    }
    static fpVector2 GetMuzzlePosition(const Actor& actor)
    {
        return actor.AimCurve.GetMuzzlePosition(actor.Body.GetPosition(), GetNormalizedAimAngle(actor));
    }

    bool IsInCover() const { return InCover; }
    bool HasWalkSteps() const { return !WalkPath.steps.empty(); }
    // Walking: steps left, or one under way.
    bool IsMoving() const { return HasWalkSteps() || !CurrentStep.IsEmpty(); }
    // The tile the walk ends on; the walk must have steps.
    iVector2 GetWalkDestination() const { return WalkPath.stepTargets.front().node->worldTile; }

    // The saved flag rows, in record order.
    template <class Self> static auto TurnRowOf(Self& a)
    {
        return std::array{&a.TurnFinished, &a.Moved, &a.PerformedAction, &a.PostChargeUsed};
    }
    template <class Self> static auto PoseRowOf(Self& a)
    {
        return std::array{&a.GuardCrouch, &a.InCover, &a.Charging, &a.AimLocked, &a.TurningAim};
    }
    template <class Self> static auto AlertRowOf(Self& a)
    {
        return std::array{&a.Active,  &a.IntroRegistered, &a.NeverActivate, &a.Dormant,
                          &a.NoIntro, &a.Waiting,         &a.Evacuating};
    }

    auto TurnRow() { return TurnRowOf(*this); }
    auto TurnRow() const { return TurnRowOf(*this); }
    auto PoseRow() { return PoseRowOf(*this); }
    auto PoseRow() const { return PoseRowOf(*this); }
    auto AlertRow() { return AlertRowOf(*this); }
    auto AlertRow() const { return AlertRowOf(*this); }

    // Movement, not saved; kept by the movement simulator.
    const GraphNode* Node = nullptr;
    const GraphNode* PreviousNode = nullptr;
    // The edge it is walking along; empty between steps.
    PathNodeRef CurrentStep;
    float StepTime = 0.0f;     // seconds spent on the current step
    float StepDuration = 0.0f; // seconds
    float FallHeight = 0.0f;   // tiles above the ground
    float FallSpeed = 0.0f;    // tiles per second
    // The steps still to take, the next one last. A target's word is the id of a door to close once its
    // step is done.
    TilePath WalkPath;
    // A landing, jump or hit animation, or a door, holds the walk.
    bool WalkPaused = false;
    float WalkPauseTimer = 0.0f; // seconds
    bool WalkArrived = false;
    uint32_t JetpackEffectId = 0;
    uint32_t LadderEffectId = 0;
    // Pixels per second in the last frame; negative while climbing down a ladder.
    float MoveSpeed = 0.0f;
    uint32_t StandingMapId = 0;

    std::vector<ActionPtr> Actions;
    ActionPtr CurrentAction;
    enum ActionStateType : int32_t
    {
        kNoAction = 0,
        kActionSelected = 1,
        kActionPerforming = 2,
    };
    int32_t ActionState = kNoAction;
    std::unordered_map<uint32_t, int32_t> Cooldowns; // by action id
    std::unordered_map<uint32_t, int32_t> Uses;      // by action id
    // Ids of the actions whose cooldown has just run out; the action bar empties it once it has read it.
    std::vector<uint32_t> ExpiredCooldowns;
    // A selected action other than the default walk may be cancelled.
    bool CurrentActionCancelable = false;
    std::vector<std::shared_ptr<PerkData>> Perks;
    std::unordered_map<std::string, std::vector<ActorModifier>> Modifiers;
    int32_t ShotsPerClip = 0;
    const_string_ref Hat;
    const_string_ref Weapon;
    const_string_ref ActionWeapon; // empty: the actor fires its Weapon

    bool TurnFinished = false;
    bool Moved = false;
    // Locked in its action: a performed step spent an action and the action goes on; nothing else may be
    // selected until it ends.
    bool PerformedAction = false;
    bool PostChargeUsed = false;
    float AimAngle = 0.0f; // radians
    std::array<float, 2> AimValues{};
    int32_t DamageTakenThisTurn = 0;
    // The extra points of the current shot's damage, handed out one per predicted hit; not saved.
    int32_t DamageRemainder = 0;
    int32_t DamageRemainderGiven = 0;
    int32_t CritRemainder = 0;
    int32_t CritRemainderGiven = 0;
    bool AimFlag = false;
    int32_t ShotsFired = 0;
    int32_t GuardState = 0;
    int32_t ActionsLeft = 0;
    float WalkDistanceLeft = 0.0f;
    bool GuardCrouch = false;
    bool InCover = false;
    bool Charging = false;
    bool AimLocked = false;
    bool TurningAim = false;
    // Awake for the battle: only active actors take turns.
    bool Active = false;
    bool IntroRegistered = false;
    bool NeverActivate = false;
    bool Dormant = false;
    bool NoIntro = false;
    // Held by a queued wait.
    bool Waiting = false;
    bool Evacuating = false;
    // The AI's known targets (entity ids); they are never dropped during a battle.
    std::unordered_set<int32_t> IntegerSet;
    int32_t AlertValue = 0;
    float AlertTime = 0.0f;
    float AimTargetAngle = 0.0f; // radians
    // Kept by the aim code: a free-fire aim is under way, the line is blocked, the shot is being fired, the
    // aim may be confirmed.
    bool Aiming = false;
    bool AimBlocked = false;
    bool Firing = false;
    bool AimReady = false;
    // The AI's last positions (world tiles), newest first.
    std::vector<std::array<int32_t, 2>> Entries;
    std::unordered_set<const_string_ref> DisabledActions;
    // The effective definition; the actor simulator replaces it (and Definition) as a whole.
    std::shared_ptr<const ActorDefinition> ActorDef;

    // Battle state of the frame, not saved.
    bool RefreshAnimation = false;
    // Set by the fire step and perks: the performing action's step is finished.
    bool PerformDone = false;
    bool AimPointSet = false;
    fpVector2 AimTargetPoint;
    // Kept by free fire: its aim gizmo is shown, and the player drags it.
    bool AimGizmoShown = false;
    bool AimGizmoDragging = false;
    // How the gun sits at each aim angle; filled where the character is measured.
    vek::AimCurve AimCurve;
    // Facing-relative: the aim angle is steered towards goal plus sway.
    float AimGoal = 0.0f;
    float AimSway = 0.0f;
    uint32_t AimPreviewId = 0;
    // In the middle of a shooting action; more volleys may follow.
    bool Shooting = false;
    // A volley dropped a shot; the running action finishes at once.
    bool AbortAction = false;
    // Set by the action before it fires: the volleys of the action.
    int32_t ShotsThisAction = 0;
    // The action's damage and the projectiles it is spread over, fixed on its first volley.
    int32_t ProjectileDivisor = 1;
    int32_t ActionDamage = 0;
    int32_t ProjectilesFired = 0;
    bool HatLost = false;
    float GreyLevel = 0.0f; // how far it shows as done with its turn
    float ChargeTime = 0.0f;
    float PostActionDelay = 0.0f; // seconds
    // The adjacent enemies it may punch.
    std::vector<uint32_t> MeleeTargets;
    uint32_t ChargeEffectId = 0;
    // Attack name ("Default", "Melee") to the modifiers' changes of it, in modifier order.
    std::unordered_map<const_string_ref, std::vector<DamageModifier>> DamageModifiers;
    std::unordered_set<std::string> ActionTypeFilter;
    bool ImmuneToTargeting = false;
    // 100 while a newcomer waits for its spawn point's presentation to show it, else 0.
    int32_t SpawnHidden = 0;
    // The AI's plan: its step (2 while it carries out an order) and the order's kind.
    int32_t AiStep = 0;
    const_string_ref AiOrder;
    // Where the order sends the actor.
    iVector2 AiOrderTile;
    bool AiOrderPending = false;
    // The rest of the chosen order, and whom its last order aimed at.
    float AiOrderWeight = 0.0f;
    float AiOrderAimAngle = 0.0f; // radians
    uint32_t AiOrderTarget = 0;
    int32_t AiOrderAbility = -1;
    uint32_t LastAiTarget = 0;
    // The bark waiting to be said (empty for none), the seconds until it is, and the floating text of the
    // last one said (0 for none). Not saved.
    std::string PendingBarkType;
    float BarkDelay = 0.0f;
    uint32_t ShownBarkTextId = 0;

    // It is closing in on a melee target by the AI's order.
    bool HasMeleeOrder() const { return AiStep == 2 && AiOrder.view() == "Melee"; }
};

} // namespace vek
