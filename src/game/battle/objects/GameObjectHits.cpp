// A hit landing on a game object: its damage, its feedback, its text and what it leaves on the target.
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/BarkSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/BodyPartDefinition.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/perks/PerkSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/mission/presentation/HitFeedbackSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vek {
namespace {

constexpr float kHitFlashSeconds = 0.4f;
constexpr int32_t kShakeEasing = 1;
constexpr float kSoundVolume = 1.0f;
constexpr float kSoundPitch = 1.0f;
constexpr const char* kNoDamageText = "damage_none";
constexpr const char* kBonusDamageText = "damage_actor_bonus";
constexpr const char* kCriticalIcon = "Icons/Symbols/hit_critical";
constexpr const char* kCriticalSound = "crit_hit";
constexpr const char* kShowDamageSetting = "Game.ShowDamage";
constexpr const char* kStunModifier = "stun";

// Without a settings handler the numbers are shown.
bool ShowsDamage()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return !settings || settings->GetBool(kShowDamageSetting);
}

bool IsPlayerSide(const World& world, const GameObject& object)
{
    return object.Faction.view() == std::string_view(world.PlayerFaction);
}

} // namespace

// One static instance serves all simulators, and the returned reference lets callers change it.
// ComputeDamage reads it on each hit, so a change takes effect with the next one.
GameObjectSimulator::DebugFlags& GameObjectSimulator::GetDebugFlags()
{
    static DebugFlags flags;
    return flags;
}

// Returns false when ComputeDamage rejects the hit, and then nothing below runs. Otherwise the
// order matters: perks settle the damage, hit points drop, feedback plays, death is handled, and
// only then come text, perks, counters and modifiers, which need to know whether the target died.
bool GameObjectSimulator::ApplyHit(uint32_t targetId, const DamageInfo& hit, const HitSource& source,
                                   int32_t seed)
{
    GameObject* found = nullptr;
    HitResult result;
    if (!ComputeDamage(targetId, found, hit, source, seed, false, result))
        return false;
    GameObject& target = *found;
    Actor* targetActor = target.IsActor() ? static_cast<Actor*>(&target) : nullptr;
    if (targetActor) {
        // Perks may change result here, so this has to precede every reader of result.Damage
        // below.
        m_owner.GetPerkSimulator().ModifyIncomingDamage(*targetActor, source, result);
        m_trace.Note("BarkSimulator::BarkDamaged " + std::to_string(result.Damage));
        m_owner.GetActorSimulator().GetBarkSimulator().BarkDamaged(*targetActor, result.Damage);
        // Barks hear of hits that deal nothing; OnActorHit does not.
        if (result.Damage > 0) {
            m_trace.Note("ActorSimulator::OnActorHit");
            m_owner.GetActorSimulator().OnActorHit(*targetActor, result.Damage);
        }
    }

    const GameObjectDefinition& definition = *target.Definition;
    // Written before the sound and death handling, which both depend on the new value.
    target.HitPoints = HitPointsLeft(target, result.Damage);

    if (result.Damage > 0) {
        // An aiming actor reacts only while its animation state starts with "Fire", so other
        // aiming poses are not interrupted. Objects and actors that are not aiming react to any
        // damage.
        const bool reacts = !targetActor || !targetActor->Aiming ||
                            std::string_view(target.GetAnimationStateName()).starts_with("Fire");
        if (reacts) {
            m_trace.Note("hit reaction");
            target.RaiseAnimationTrigger("hit");
        }
        m_trace.Note("HitFeedbackSimulator::Flash");
        m_owner.GetHitFeedbackSimulator().Flash(target.Id, kHitFlashSeconds);
        if (definition.shakeOnDamageAmplitude > 0.0f) {
            // Shake grows with the share of full hit points lost: 25 of 100 gives a quarter of
            // both amplitude and duration. The clamp stops overkill at full strength, and a
            // definition without hit points shakes fully, which also avoids a division by zero.
            const float share =
                definition.hitPoints > 0
                    ? std::clamp(float(result.Damage) / float(definition.hitPoints), 0.0f, 1.0f)
                    : 1.0f;
            m_trace.Note("HitFeedbackSimulator::Shake");
            m_owner.GetHitFeedbackSimulator().Shake(target.Id, kShakeEasing,
                                                    definition.shakeOnDamageAmplitude * share,
                                                    definition.shakeOnDamageDuration * share);
        }
        m_trace.Note("CameraSimulator::OnObjectDamaged");
        m_owner.GetCameraSimulator().OnObjectDamaged(target);
    }

    // Depletion outranks a critical hit. A target kept above zero by hitPointsMin therefore plays
    // the critical or hurt sound, and a hit for 0 damage still makes a sound.
    const const_string_ref sound = target.HitPoints <= 0 ? definition.deathSound
                                   : result.Critical     ? const_string_ref(kCriticalSound)
                                                         : definition.hurtSound;
    m_world.PlaySoundAtEntity(sound, target, kSoundVolume, kSoundPitch);

    const bool died = HandleDepletedObject(target, result.Damage, hit.damageRadius > 0.0f, source);
    if (died && targetActor)
        ClearAlertWhenNoEnemyLeft();

    const BodyPartDefinition* part = FindBodyPart(target, source.PartName);
    // The attacker may be null, for instance when its id is no longer registered; perks and
    // counters are then skipped, but the hit still counts.
    Actor* attacker = m_world.Registry.FindActor(source.AttackerId);
    if (attacker) {
        m_trace.Note("PerkSimulator::OnFlanked");
        m_owner.GetPerkSimulator().OnFlanked(*attacker, target, result.Perks, result.PerkBonus);
    }
    if (definition.showDamageOnHit && ShowsDamage())
        ShowDamageText(target, result, part, attacker, died, source);

    // Starts true so that hits without an attacker can still leave modifiers. Only an attacker
    // whose definition forbids it turns this off.
    bool attackerApplies = true;
    if (attacker) {
        attackerApplies = !attacker->ActorDef || attacker->ActorDef->canApplyModifiers;
        m_trace.Note("PerkSimulator::ApplyHitPerks");
        m_owner.GetPerkSimulator().ApplyHitPerks(*attacker, target, result.Damage, hit, source, died);
        CountPlayerDamage(target, *attacker, result, died);
    }
    // Damage of 0 does not prevent modifiers by itself; death, a forbidding attacker or an
    // ineffective hit does.
    if (!died && attackerApplies && !result.Ineffective)
        ApplyOnHitModifiers(target, hit, part, attacker);
    return true;
}

// Picks one text by priority: no damage, then bonus damage, then the body part's own text. If none
// applies, nothing is shown.
void GameObjectSimulator::ShowDamageText(GameObject& target, const HitResult& result,
                                         const BodyPartDefinition* part, Actor* attacker, bool died,
                                         const HitSource& source)
{
    const_string_ref chosen;
    if (result.Damage == 0) {
        chosen = const_string_ref(kNoDamageText);
    } else if (attacker) {
        const ModifierSimulator& modifiers = m_owner.GetActorSimulator().GetModifierSimulator();
        // "killer" counts only on the hit that kills, while the other three count whenever the
        // attacker has them.
        const bool bonus = result.PerkBonus || (died && modifiers.HasModifier(*attacker, "killer")) ||
                           modifiers.HasModifier(*attacker, "camper") ||
                           modifiers.HasModifier(*attacker, "leader") ||
                           modifiers.HasModifier(*attacker, "soaker");
        if (bonus)
            chosen = const_string_ref(kBonusDamageText);
    }
    if (chosen.empty() && part)
        chosen = part->worldText;
    if (chosen.empty())
        return;
    const std::string text = std::to_string(result.Damage);
    const const_string_ref icon = result.Critical ? const_string_ref(kCriticalIcon) : const_string_ref();
    m_trace.Note("WorldTextSimulator " + chosen.str() + " " + text);
    WorldTextSimulator& texts = m_owner.GetWorldTextSimulator();
    // Either the text appears at the point of impact or it is spawned for the target itself.
    if (target.Definition->showDamageAtPosition)
        texts.SpawnWithIcon(chosen, source.HitPoint, text, icon);
    else
        texts.SpawnForActorWithIcon(target, chosen, text, icon);
}

// Hit points stop at zero or at hitPointsMin if that is higher: 10 minus 25 leaves 0, but 1 with a
// minimum of 1.
int32_t GameObjectSimulator::HitPointsLeft(const GameObject& target, int32_t damage)
{
    const int32_t left = std::max(0, target.HitPoints - damage);
    const int32_t floor = target.Definition->hitPointsMin;
    return floor > 0 ? std::max(left, floor) : left;
}

// Counts hits by the player's side on actors of another faction. The full damage is added, even
// the part beyond the target's remaining hit points.
void GameObjectSimulator::CountPlayerDamage(const GameObject& target, const Actor& attacker,
                                            const HitResult& result, bool died)
{
    if (!IsPlayerSide(m_world, attacker) || !target.IsActor() || target.Faction == attacker.Faction)
        return;
    AchievementProgress& progress = AchievementProgress::Instance();
    progress.UpdateCounter("cntr_deal_damage", result.Damage, false, true);
    if (died && std::find(result.Perks.begin(), result.Perks.end(), "flanker") != result.Perks.end())
        progress.UpdateCounter("cntr_flanker_kill", 1, false, true);
}

// Each entry rolls separately, so one hit can leave several modifiers, and the body part adds one
// more roll. modifierFactor scales each chance: 0.5 at a factor of 0.5 gives 0.25.
void GameObjectSimulator::ApplyOnHitModifiers(GameObject& target, const DamageInfo& hit,
                                              const BodyPartDefinition* part, Actor* attacker)
{
    for (const DamageOnHit& entry : hit.onHit)
        TryApplyModifier(target, entry.applyModifier.str(), attacker,
                         entry.applyModifierChance * hit.modifierFactor);
    if (part)
        TryApplyModifier(target, part->applyModifier.str(), attacker,
                         part->applyModifierChance * hit.modifierFactor);
}

void GameObjectSimulator::TryApplyModifier(GameObject& target, const std::string& modifier, Actor* attacker,
                                           float chance)
{
    // These checks come before the roll, so entries that cannot apply use up no random number.
    if (modifier.empty() || !target.IsActor() || target.HitPoints <= 0)
        return;
    // This draws from the global generator and not from the hit's seed, so repeating a seed does
    // not repeat the modifiers.
    if (Random::GetGlobal().NextFloat() >= chance)
        return;
    Actor& actor = static_cast<Actor&>(target);
    ModifierSimulator& modifiers = m_owner.GetActorSimulator().GetModifierSimulator();
    // Has to be read before ApplyModifier; afterwards a fresh stun could not be told from a
    // renewed one, and only fresh ones are counted.
    const bool stunnedBefore = modifiers.HasModifier(actor, kStunModifier);
    m_trace.Note("ModifierSimulator::ApplyModifier " + modifier);
    if (!modifiers.ApplyModifier(actor, modifier))
        return;
    if (modifier == kStunModifier && !stunnedBefore && attacker && IsPlayerSide(m_world, *attacker) &&
        !IsPlayerSide(m_world, actor))
        AchievementProgress::Instance().UpdateCounter("cntr_cause_stun", 1, false, true);
}

// Any active actor outside the player's faction keeps the alert up. A dead one stops counting once
// its RemovalState is set or Active is cleared, so ApplyHit calls this after handling the death.
void GameObjectSimulator::ClearAlertWhenNoEnemyLeft()
{
    bool enemyLeft = false;
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (actor.RemovalState == 0 && actor.Active && !IsPlayerSide(m_world, actor))
            enemyLeft = true;
    });
    if (!enemyLeft)
        m_world.ActorsAlerted = false;
}

} // namespace vek
