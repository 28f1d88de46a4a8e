/*
 * Plays the actor effect and teleport sequences, each only while it is the first unfinished one in
 * the world's queue. Both work as small state machines that keep their progress in the sequence
 * itself, so every update picks up where the last one stopped. An effect is applied once, lingers,
 * may show a tutorial popup and is then done. A teleport fades the actor out, moves it, lets it
 * appear again and lingers. Setting Done is what lets the queue go on, so a sequence whose actor
 * is gone is marked done at once.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "game/battle/Simulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/campaign/Constants.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/objects/AttachmentSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/script/sequences/SequenceTeleport.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <string>

namespace vek {
namespace {

constexpr float kFadeOutSpeed = 4.0f; // of the fade value per second

// The type name is the only check before the static cast, so the name passed in has to belong to
// the class given as Kind.
template <class Kind> Kind* HeadOfKind(const World& world, const char* kind)
{
    Sequence* head = world.FirstUnfinishedSequence();
    return head && head->GetTypeName() == kind ? static_cast<Kind*>(head) : nullptr;
}

} // namespace

void ActorSimulator::UpdateActorEffectSequence()
{
    auto* effect = HeadOfKind<SequenceActorEffect>(m_world, "actorEffect");
    if (!effect)
        return;
    Actor* actor = m_world.Registry.FindActor(effect->ActorId);
    if (!actor) {
        effect->Done = true;
        return;
    }
    if (effect->State == 0) {
        // State 0 waits until the sequence has run for some time. ApplyActorEffect then sets State
        // to 1, which keeps the effect from being applied again on the next update.
        if (effect->Elapsed > 0.0f)
            ApplyActorEffect(*effect, *actor);
        return;
    }
    if (effect->State != 1)
        return;
    const float linger = Constants::GetDefault().actorEffectCameraLingerTime;
    // Skip cuts the linger short only when there is no tutorial to show.
    if (effect->Elapsed < linger && !(effect->Skip && effect->Tutorial.empty()))
        return;
    GameSession& session = m_world.GetSession();
    if (!effect->TutorialPopup) {
        if (!effect->Tutorial.empty())
            effect->TutorialPopup = session.ShowTutorialPopup(effect->Tutorial);
        // With no tutorial, or when no popup comes back, there is nothing to wait for and the
        // sequence ends in this update.
        if (!effect->TutorialPopup) {
            effect->Done = true;
            return;
        }
    }
    // The open popup is the flag that stops the battle while the player reads (the camera sets the time).
    if (effect->TutorialPopup->IsClosed()) {
        effect->TutorialPopup.reset();
        effect->Done = true;
    }
}

void ActorSimulator::ApplyActorEffect(SequenceActorEffect& effect, Actor& actor)
{
    const int32_t change = effect.HitPointChange;
    std::string text = effect.Text;
    if (change > 0) {
        // Healing stops at the maximum but does not pull down an actor already above it. With a
        // maximum of 10, 8 plus 5 gives 10, while 12 plus 5 stays at 12. The text still shows the
        // full change, here +5.
        actor.HitPoints =
            std::min(actor.HitPoints + change, std::max(actor.ActorDef->hitPoints, actor.HitPoints));
        text = (LocalizedFormat::FromKey(const_string_ref("effect_and_name")) %
                ("+" + std::to_string(change)) % text)
                   .Str();
    } else if (change < 0) {
        // A loss goes through the hit code as a positive amount that cannot crit, instead of being
        // taken from the hit points here.
        DamageInfo hit;
        hit.amount = -change;
        hit.canCrit = false;
        m_owner.GetGameObjectSimulator().ApplyHit(actor.Id, hit, HitSource{}, 0);
    }
    if (!text.empty() && !effect.WorldText.empty())
        m_owner.GetWorldTextSimulator().SpawnForActorWithIcon(actor, effect.WorldText, text, effect.Icon);
    if (!effect.Sound.empty())
        m_world.PlaySoundAtEntity(effect.Sound, actor, 1.0f, 1.0f);
    if (effect.Attachments)
        m_owner.GetAttachmentSimulator().SpawnAttachments(actor);
    effect.State = 1;
}

void ActorSimulator::UpdateTeleportSequence(float dt)
{
    auto* teleport = HeadOfKind<SequenceTeleport>(m_world, "teleport");
    if (!teleport)
        return;
    if (Actor* actor = m_world.Registry.FindActor(teleport->ActorId))
        RunTeleportPhase(*teleport, *actor, dt);
    else
        teleport->Done = true;
}

// Each call handles at most one phase, so even a skipped teleport passes through all four, one per
// update, and still gets its effects and its move. Skip only removes the waiting.
void ActorSimulator::RunTeleportPhase(SequenceTeleport& teleport, Actor& actor, float dt)
{
    const float linger = Constants::GetDefault().teleportCameraLingerTime;
    EntitySimulator& entities = m_owner.GetEntitySimulator();
    const bool started = teleport.Elapsed > 0.0f || teleport.Skip;
    switch (teleport.Phase) {
    case SequenceTeleport::kVanish:
        if (!started)
            return;
        if (!teleport.VanishEffect.empty())
            entities.SpawnEffect(teleport.VanishEffect.view(), actor.Body.GetPosition(), 0.0f, true);
        actor.FadingOut = true;
        // The clock starts again here, so the wait in the next phase counts from the start of the
        // fade.
        teleport.Elapsed = 0.0f;
        teleport.Phase = SequenceTeleport::kFadeOut;
        return;
    case SequenceTeleport::kFadeOut: {
        // From 0 to 1 the fade takes a quarter of a second at this speed. The move also waits for
        // half the linger time, so with a linger of 2 seconds it comes after 1 second.
        actor.Fade = std::min(actor.Fade + dt * kFadeOutSpeed, 1.0f);
        if (!((actor.Fade >= 1.0f && teleport.Elapsed >= linger * 0.5f) || teleport.Skip))
            return;
        // Position and node are saved before the move, because PlaceActorAt may leave the actor
        // without a node.
        const fpVector2 position = actor.Body.GetPosition();
        const GraphNode* node = actor.Node;
        m_movement.PlaceActorAt(actor, actor.TileToWorld(teleport.TargetTile));
        // No place to stand there: it stays where it was.
        if (!actor.Node) {
            actor.Body.SetPosition(position);
            actor.Node = node;
        }
        m_knownTargets.FaceNearestEnemy(actor);
        CameraSimulator& camera = m_owner.GetCameraSimulator();
        // The focus point is taken after the move, so the camera heads for where the actor now
        // stands.
        teleport.CameraTarget = camera.GetEntityFocusPoint(actor);
        teleport.CameraArrived = false;
        teleport.Phase = SequenceTeleport::kAppear;
        return;
    }
    case SequenceTeleport::kAppear:
        if (!started)
            return;
        if (!teleport.AppearEffect.empty())
            entities.SpawnEffect(teleport.AppearEffect.view(), actor.Body.GetPosition(), 0.0f, true);
        actor.FadingOut = false;
        teleport.Elapsed = 0.0f;
        teleport.Phase = SequenceTeleport::kLinger;
        actor.RefreshAnimation = true;
        return;
    case SequenceTeleport::kLinger:
        if (teleport.Elapsed < linger && !teleport.Skip)
            return;
        m_world.HoldCamera();
        teleport.Done = true;
        return;
    default:
        return;
    }
}

} // namespace vek
