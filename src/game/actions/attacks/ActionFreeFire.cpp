// The aimed shot's availability, its start and its end, the AI's aim and the player's confirmation.
#include "game/actions/attacks/ActionFreeFire.h"

#include "engine/runtime/debug/DebugOption.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ActionFeedback.h"
#include "game/actions/PerkDataLookups.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIOrder.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"

#include <cmath>
#include <utility>

namespace vek {
namespace {

constexpr float kAimAheadDistance = 500.0f;

} // namespace

ActionFreeFire::DebugFlags& ActionFreeFire::GetDebugFlags()
{
    // One instance shared by all free fire actions, created on the first call.
    static DebugFlags flags;
    return flags;
}

ActionFreeFire::ActionFreeFire(std::shared_ptr<const ActionDefinition> definition)
    : Action(std::move(definition))
{
    DebugOption(DebugOption::kToggle, "noAimSway", "actor");
    WeaponName = Definition->properties.GetString("Weapon", std::string());
}

const WeaponDefinition* ActionFreeFire::FindWeapon(const ActionContext& context) const
{
    // An empty name means the action brings no weapon of its own. The result may be null when a
    // name has no record, so callers check it.
    if (WeaponName.empty())
        return context.Owner.GetActorSimulator().GetWeaponDefinition(context.TheActor);
    return WeaponDefinition::GetTable().FindRecord(WeaponName);
}

// The checks run in order and the first that fails leaves its feedback, so a unit that both moved
// and stands next to an enemy is told about the move. The weapon is tested for null before its
// fields are read.
bool ActionFreeFire::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context))
        return false;
    Actor& actor = *context.TheActor;
    ActorSimulator& actors = context.Owner->GetActorSimulator();
    const WeaponDefinition* weapon = WeaponName.empty() ? actors.GetWeaponDefinition(actor)
                                                        : WeaponDefinition::GetTable().FindRecord(WeaponName);
    if (!weapon) {
        SetFeedback(*this, "action_disabled_generic_feedback");
        return false;
    }
    if (context.Moved && !weapon->MoveAndShoot) {
        SetFeedback(*this, "action_disabled_move_and_shoot_feedback");
        return false;
    }
    if (actors.HasAdjacentTargets(actor, context.Tile, true)) {
        SetFeedback(*this, "action_disabled_melee_feedback");
        return false;
    }
    if (actors.GetModifierSimulator().HasModifier(actor, "blind")) {
        SetFeedback(*this, "action_disabled_blinded_feedback");
        return false;
    }
    // Drops the reason left by an earlier refusal, now that the action is available.
    Feedback.clear();
    return true;
}

void ActionFreeFire::Begin(ActionContext& context)
{
    Actor& actor = context.TheActor;
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    AimAnimationPending = true;
    AimAnimationWait = 0.0f;
    Reaim = false;
    // Infinity stands for no requested shot: adding frame times to it leaves it infinite, so it
    // never falls inside the fire window.
    FireTimer = std::numeric_limits<float>::infinity();
    actor.ShotsThisAction = 0;
    actor.ProjectileDivisor = 0;
    actor.ProjectilesFired = 0;
    actor.ActionDamage = 0;
    actor.DamageRemainder = 0;
    actor.DamageRemainderGiven = 0;
    actor.CritRemainder = 0;
    actor.CritRemainderGiven = 0;
    // Later compared with ShotsFired to tell whether the weapon has another round for this action.
    actor.ShotsPerClip = actors.GetAmmo(actor);
    if (!WeaponName.empty())
        actors.SetWeaponOverride(actor, const_string_ref(WeaponName));
    // The hits and the hub read the aiming stance for as long as the action is current.
    actor.Aiming = true;
    // Counts volleys, not projectiles: a whole burst raises it by one.
    actor.ShotsFired = 0;
    actor.Shooting = true;
    DelayTimer = 0.0f;
    AimConfirmed = false;
    ChargedShot = false;
    AimClock = 0.0f;
    // Forgets the last trigger, so that the first one of this use is raised even if it has the
    // same name.
    m_animation.clear();
    MuzzleEffectName = Definition->properties.GetString("MuzzleEffect", std::string());

    TutorialSimulator& tutorial = context.Owner.GetTutorialSimulator();
    tutorial.OnModifierAdded(actor);
    if (FindPerkDataFlanker(context.Owner.GetPerkSimulator(), actor, "flanker"))
        tutorial.ShowPopup("ability_flanker", actor);
    actors.GetAimSimulator().GetOrCreateAimPreview(actor);
    // Looked up after the override is set, so that a weapon named by the action is in place when
    // its aim sound and movement rule are read.
    const WeaponDefinition* weapon = FindWeapon(context);
    if (weapon && !weapon->AimSound.empty() && !actor.Charging)
        context.TheWorld.PlaySoundAtEntity(weapon->AimSound, actor, 1.0f, 1.0f);
    if (ClassChanged && !actor.AimPointSet)
        PlaceAimTargetAhead(context);
    if (weapon && !weapon->MoveAndShoot && actor.Faction.view() == context.TheWorld.PlayerFaction)
        tutorial.ShowPopup("sniper_no_move_shoot", actor);
}

void ActionFreeFire::PlaceAimTargetAhead(ActionContext& context) const
{
    Actor& actor = context.TheActor;
    const float angle = Actor::NormalizeAimAngle(actor, actor.AimGoal);
    const fpVector2 pivot = actor.AimCurve.GetPivot(actor.Body.GetPosition());
    // The point lies on the current aim line: at angle 0 it is 500 units along x from the aim
    // pivot.
    actor.AimTargetPoint = pivot + fpVector2(std::cos(angle), std::sin(angle)) * kAimAheadDistance;
}

void ActionFreeFire::AutoConfirm(ActionContext& context)
{
    Actor& actor = context.TheActor;
    // A charging actor fires at the angle stored when the charge began, not at that of a new
    // order.
    const float angle = actor.Charging ? ChargeAngle : actor.AiOrderAimAngle;
    // Through the hub's turning, so that the shown aim reaches the goal and the delay before the shot runs.
    context.Owner.GetActorSimulator().GetAimSimulator().AimAt(actor, angle);
    // Does not request the shot yet. AimByComputer waits until the aim has reached its goal, then
    // runs the hold delay and sets FireTimer.
    AimConfirmed = true;
}

void ActionFreeFire::Confirm(ActionContext& context)
{
    // Zero opens the fire window. UpdateSelected adds the frame time before testing it, so a 0.1 s
    // frame leaves 0.1 of the 0.5 s used. Outside the aiming state the request is dropped.
    if (context.TheActor.Shooting)
        FireTimer = 0.0f;
}

const DamageInfo* ActionFreeFire::GetDamageModifier(ActionContext&)
{
    // The plain shot hands out the definition's own damage and spends nothing; an override may
    // change state on each call.
    return &Definition->damage;
}

uint32_t ActionFreeFire::FocusTarget(ActionContext& context) const
{
    const Actor& actor = context.TheActor;
    // Zero means no particular target. Just an actor that is not player controlled and whose order
    // is to fire passes its target on.
    if (context.Owner.GetActorSimulator().IsPlayerControlled(actor) ||
        actor.AiOrder.view() != OrderKindName(AIOrder::kFire))
        return 0;
    return actor.AiOrderTarget;
}

void ActionFreeFire::KeepMuzzleEffect(ActionContext& context)
{
    const fpVector2 muzzle = Actor::GetMuzzlePosition(context.TheActor);
    // Called every frame while aiming: an effect that still exists is moved along, and one that
    // has gone is spawned anew.
    if (Entity* effect = context.TheWorld.Registry.FindEntity(MuzzleEffectId)) {
        effect->Body.SetPosition(muzzle);
        return;
    }
    Effect* spawned = context.Owner.GetEntitySimulator().SpawnEffect(MuzzleEffectName, muzzle, 0.0f, true);
    // A failed spawn stores 0, so the next frame tries again.
    MuzzleEffectId = spawned ? spawned->Id : 0;
}

void ActionFreeFire::RemoveMuzzleEffect(ActionContext& context)
{
    if (MuzzleEffectId != 0)
        context.Owner.GetEntitySimulator().RemoveEntityById(MuzzleEffectId, true, false);
    // Clearing the id makes repeated calls harmless; UpdatePerform calls this each frame.
    MuzzleEffectId = 0;
}

void ActionFreeFire::SetAnimation(Actor& actor, const char* trigger)
{
    // Compares with the last trigger recorded here, not with the state the animation machine is
    // in.
    if (m_animation == trigger)
        return;
    m_animation = trigger;
    actor.RaiseAnimationTrigger(trigger);
}

void ActionFreeFire::ZeroInputs()
{
    // Stops input from one frame acting on the next, such as while the weapon is still being
    // raised.
    KeyAimDelta = 0.0f;
    Stick = {0.0f, 0.0f};
}

void ActionFreeFire::End(ActionContext& context)
{
    Action::End(context);
    Actor& actor = context.TheActor;
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    const ActorDefinition& definition = *actor.ActorDef;
    if (!actor.Charging && !definition.endAimSound.empty())
        context.TheWorld.PlaySoundAtEntity(definition.endAimSound, actor, 1.0f, 1.0f);
    actors.GetAimSimulator().RemoveAimPreview(actor);
    actor.Aiming = false;
    actor.AimReady = false;
    actor.Shooting = false;
    actor.AimGizmoDragging = false;
    AimConfirmed = false;
    PhoneScaleApplied = false;
    RemoveMuzzleEffect(context);
    // Read before ShotsFired is reset below, as both the weapon swap and the aim point depend on
    // it.
    const bool fired = actor.ShotsFired > 0;
    if (!definition.weaponSecondary.empty()) {
        // The weapons alternate after each use that fired; a cancelled aim keeps the one in hand.
        if (fired) {
            // An override in place means the secondary was in hand, so the empty name returns to
            // the actor's own weapon. Use one ends by setting the secondary, use two by clearing
            // it, and so on.
            WeaponName = actors.HasWeaponOverride(actor) ? std::string() : definition.weaponSecondary.str();
            actors.SetWeaponOverride(actor, const_string_ref(WeaponName));
        }
    } else if (!WeaponName.empty() && actor.ActionState != Actor::kNoAction) {
        // Without a secondary weapon, the override set in Begin is taken back so that it does not
        // outlast the action.
        actors.SetWeaponOverride(actor, const_string_ref());
    }
    // After a shot the next use may place its aim point afresh; a cancelled aim keeps the point
    // that was set.
    if (fired)
        actor.AimPointSet = false;
    actor.ShotsFired = 0;
}

} // namespace vek
