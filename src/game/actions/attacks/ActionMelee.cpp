/*
 * Carries out a close-range attack from the choice of target to the last blow. Begin fills the
 * inherited target list, UpdateSelected settles on a target and starts the first punch once it is
 * confirmed, and UpdatePerform runs the timer down until LandBlow deals the damage. PunchNext then
 * starts a further blow or lets the action finish. CurrentTarget, PunchTimer and m_blowPending
 * link these steps, so a punch must set the timer and the flag together, and both must be reset
 * when the action begins or ends.
 */
#include "game/actions/attacks/ActionMelee.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/attacks/AttackStats.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/BarkSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/objects/HitTypes.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/objects/MaterialDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <cmath>
#include <string>
#include <string_view>

namespace vek {
namespace {

const const_string_ref kMeleeStats("Melee");
const std::string kPunchState = "MeleePunch";
constexpr std::string_view kMeleeMaterial = "melee";

// An attacker without an animation machine, or one stuck in the punch long after the blow, must not hold
// the action forever.
bool IsOutOfPunch(const Actor& actor, float punchTimer)
{
    // Any answer other than 1 counts as being out of the punch. Failing that, the wait ends when
    // the timer reaches -3, three seconds after the blow.
    return actor.IsInAnimationState(kPunchState) != 1 || punchTimer <= -ActionMelee::kPunchStateTimeout;
}

// Where the attacker's striking bone is, else the middle of its box.
fpVector2 FindHitPoint(const World& world, const Actor& attacker)
{
    AffineTransform bone;
    if (world.Characters &&
        world.Characters->GetBoneTransform(attacker.Id, attacker.ActorDef->meleeAttackBone.view(), bone, -1))
        return {bone.translation.x, bone.translation.y};
    return attacker.Body.GetBoxCentre();
}

// Without a material record, or without a melee effect in it, nothing is spawned. The effect is
// turned to the attacker's facing: (-1, 0) gives an angle of pi.
void SpawnHitEffect(Simulator& owner, const GameObject& target, const Actor& attacker)
{
    const MaterialDefinition* material =
        MaterialDefinition::GetTable().FindRecord(target.Definition->material);
    if (!material)
        return;
    const const_string_ref effect = material->GetHitEffect(kMeleeMaterial);
    if (!effect.empty())
        owner.GetEntitySimulator().SpawnEffect(effect.view(), target.Body.GetBoxCentre(),
                                               std::atan2(attacker.Facing.y, attacker.Facing.x), true);
}

} // namespace

bool ActionMelee::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context))
        return false;
    // The timer goes below 0 after the blow, so only the wait before it blocks the action here.
    if (PunchTimer > 0.0f)
        return false;
    if (!Definition->properties.GetBool("RequireMeleeTargets", false))
        return true;
    if (context.Owner->GetActorSimulator().HasAdjacentTargets(*context.TheActor, context.Tile, true))
        return true;
    // Only this refusal sets the feedback text; the two above leave it as it was.
    Feedback = LocalizationHandler::LineOrKey("action_disabled_melee_only_feedback");
    return false;
}

void ActionMelee::Begin(ActionContext& context)
{
    CurrentTarget = 0;
    PunchTimer = 0.0f;
    m_blowPending = false;
    HitSet.clear();
    ExtraAttacksLeft = Definition->properties.GetInt("ExtraAttacks", 0);
    Actor& actor = context.TheActor;
    // SetTargets clears the surround flag, so it has to come before the SetSurround call below.
    SetTargets(actor.MeleeTargets, context);
    if (TargetIds.empty())
        return;
    context.Owner.GetTutorialSimulator().OnModifierAdded(actor);
    if (actor.ActorDef->properties.GetBool("MeleeSurround", false))
        SetSurround(true, false);
}

bool ActionMelee::HandleInput(UserInput& input, ActionContext& context)
{
    return ActionTargetList::HandleInput(input, context);
}

void ActionMelee::AutoConfirm(ActionContext& context)
{
    // The ordered target is not looked up in the list. An order of 0 still leaves the confirmation
    // set, so UpdateSelected first picks the default target and strikes it on its next call.
    Select(context.TheActor.AiOrderTarget, true);
}

void ActionMelee::Confirm(ActionContext& context)
{
    // The result is dropped: confirming on another listed target's tile only selects that target,
    // and a second confirmation is needed to strike.
    ActionTargetList::Confirm(context);
}

void ActionMelee::UpdateSelected(float, ActionContext& context)
{
    // Copied on each call because the selection may still change until it is confirmed; from then
    // on the performance works with CurrentTarget, which PunchNext may move along the list.
    CurrentTarget = SelectedTarget;
    if (CurrentTarget == 0) {
        PickDefault(context);
        return;
    }
    FaceTarget(context);
    if (SelectionConfirmed) {
        Punch(context);
        context.Proceed = true;
    }
}

void ActionMelee::UpdatePerform(float dt, ActionContext& context)
{
    PunchTimer -= dt;
    // With a delay of 0.4 and frames of 0.25 the timer goes to 0.15 and then -0.10, and the blow
    // lands on the second frame. The flag keeps it from landing again while the timer runs on
    // below 0.
    if (m_blowPending && PunchTimer <= 0.0f) {
        m_blowPending = false;
        LandBlow(context);
    }
    Actor& actor = context.TheActor;
    // The next blow waits until the attacker has left the punch state. Between -2 and -3 the
    // branch below keeps asking the animation to finish, and at -3 IsOutOfPunch stops waiting for
    // it.
    if (PunchTimer <= 0.0f && IsOutOfPunch(actor, PunchTimer)) {
        if (!PunchNext(context)) {
            actor.Aiming = false;
            context.Proceed = true;
        }
    } else if (PunchTimer < -kPunchDoneAfter) {
        actor.RaiseAnimationTrigger("done");
    }
}

void ActionMelee::End(ActionContext& context)
{
    CurrentTarget = 0;
    ExtraAttacksLeft = 0;
    // A blow cut off by the end never lands; left pending it would keep the action unavailable.
    PunchTimer = 0.0f;
    m_blowPending = false;
    HitSet.clear();
    ActionTargetList::End(context);
}

void ActionMelee::FaceTarget(ActionContext& context)
{
    const GameObject* target = context.TheWorld.Registry.FindGameObject(CurrentTarget);
    if (!target)
        return;
    Actor& actor = context.TheActor;
    // Equal x counts as the target being on the left, so an attacker facing right turns left for a
    // target straight above it. Only the sign of x changes.
    const bool targetRight = actor.Body.GetPosition().x < target->Body.GetPosition().x;
    if (targetRight != (actor.Facing.x > 0.0f))
        actor.Facing.x = -actor.Facing.x;
}

void ActionMelee::Punch(ActionContext& context)
{
    Actor& actor = context.TheActor;
    actor.RaiseAnimationTrigger("punch");
    PunchTimer = actor.ActorDef->meleeAttackDelay;
    m_blowPending = true;
}

void ActionMelee::LandBlow(ActionContext& context)
{
    Simulator& owner = context.Owner;
    World& world = context.TheWorld;
    Actor& attacker = context.TheActor;
    GameObjectSimulator& objects = owner.GetGameObjectSimulator();
    // Recorded before the dodge roll, so a dodged target also counts as struck and a surround
    // attack does not come back to it.
    HitSet.insert(CurrentTarget);
    // A target that is not an actor skips the dodge and the return damage and goes straight to the
    // blow.
    if (Actor* struck = world.Registry.FindActor(CurrentTarget)) {
        const ActorDefinition& defence = *struck->ActorDef;
        // A value of 0.25 dodges on rolls below 0.25. With no dodge chance the roll is not made at
        // all, so the shared random sequence does not advance.
        const bool dodged = defence.dodgeMelee > 0.0f && Random::GetGlobal().NextFloat() < defence.dodgeMelee;
        if (dodged) {
            world.PlaySoundAtEntity(const_string_ref("evade_01"), *struck, 1.0f, 1.0f);
            owner.GetWorldTextSimulator().SpawnForActor(*struck, const_string_ref("modifier_positive"),
                                                        LocalizationHandler::LineOrKey("melee_dodged"));
            owner.GetActorSimulator().GetBarkSimulator().BarkDodged(*struck);
        }
        if (defence.meleeReturnDamage >= 1) {
            DamageInfo returned;
            returned.amount = defence.meleeReturnDamage;
            returned.canCrit = false;
            objects.ApplyHit(attacker.Id, returned, HitSource{}, 0);
        }
        // Leaves only after the return damage has been dealt, so dodging spares the struck actor
        // but not the attacker.
        if (dodged)
            return;
    }
    const ActorDefinition& definition = *attacker.ActorDef;
    HitSource source;
    source.AttackerId = attacker.Id;
    source.PartName = "Head";
    source.Impulse = {definition.meleeAttackForce.x * attacker.Facing.x,
                      definition.meleeAttackForce.y * attacker.Facing.y};
    source.DamageFactor = 1.0f;
    source.HitPoint = FindHitPoint(world, attacker);
    if (!definition.meleeSound.empty())
        world.PlaySoundAt(definition.meleeSound, source.HitPoint, 1.0f, 1.0f);
    if (const GameObject* target = world.Registry.FindGameObject(CurrentTarget))
        SpawnHitEffect(owner, *target, attacker);
    DamageInfo stats = GetModifiedAttackStats(attacker, kMeleeStats);
    // An amount of 15 with a multiplier of 1.5 gives 22.5, rounded to 23. The random extra is
    // added afterwards and is therefore not multiplied.
    stats.amount = int32_t(std::lround(float(stats.amount) * definition.damageMultiplier));
    if (stats.amountExtra >= 1)
        stats.amount += Random::GetGlobal().NextInt(stats.amountExtra + 1);
    // Set last because the stats just fetched may allow critical hits.
    stats.canCrit = false;
    objects.ApplyHit(CurrentTarget, stats, source, 0);
}

bool ActionMelee::PunchNext(ActionContext& context)
{
    const EntityRegistry& registry = context.TheWorld.Registry;
    // Extra blows on the same target come before any move to another. With "ExtraAttacks" at 2 and
    // three listed actors that all stay in the world, a surround attack makes 3 * 3 = 9 blows.
    if (ExtraAttacksLeft >= 1 && CurrentTarget != 0 && registry.FindActor(CurrentTarget)) {
        --ExtraAttacksLeft;
        Punch(context);
        return true;
    }
    if (!Surround)
        return false;
    // The scan restarts from the front each time; HitSet is what moves it on and what ends it once
    // every listed actor has been struck.
    for (const uint32_t id : TargetIds) {
        if (HitSet.count(id) != 0 || !registry.FindActor(id))
            continue;
        CurrentTarget = id;
        // Each new target gets the full number of extra blows, since the count was used up on the
        // one before.
        ExtraAttacksLeft = Definition->properties.GetInt("ExtraAttacks", 0);
        FaceTarget(context);
        Punch(context);
        return true;
    }
    return false;
}

} // namespace vek
