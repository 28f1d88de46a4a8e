// The presentation steps the object rules play out of the world's sequence queue: a spawn point showing its
// newcomers, effects on or at objects, and the won mission's victory.
#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/battle/Simulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/script/sequences/SequenceGameObjectEffect.h"
#include "game/script/sequences/SequenceSpawn.h"
#include "game/script/sequences/SequenceVictory.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>

namespace vek {
namespace {

constexpr float kShakeSeconds = 0.6f;
constexpr float kShakeAmplitude = 10.0f;
// At this rate a full music level of 1 is silent after about 0.67 seconds.
constexpr float kMusicFadePerSecond = 1.5f;

iVector2 TileAt(fpVector2 position)
{
    return {int32_t(position.x / kTileWidth), int32_t(position.y / kTileHeight)};
}

// An empty id gives an empty line; without a localization handler the id itself is shown.
std::string LineOf(const_string_ref id)
{
    if (id.empty())
        return {};
    const LocalizationHandler* language = LocalizationHandler::Instance();
    return language ? language->GetLine(LineKey(id.view())).str() : id.str();
}

// Shows the actor at once by clearing Fade, where the normal reveal leaves Fade to sink over the
// following frames.
void Show(Actor& actor)
{
    actor.FadingOut = false;
    actor.Fade = 0.0f;
    actor.SpawnHidden = 0;
}

} // namespace

// A small state machine on the head step: 0 waits to activate the point, 1 holds until the
// newcomers are revealed, 2 waits to close. Elapsed is not reset between states, so with a hold of
// 1.0 and a post hold of 0.5 the actors appear after 1.0 and the step ends after 1.5.
void GameObjectSimulator::PlaySpawnSequence(float)
{
    // A step of that name made without the kind's fields is left alone.
    auto* head = dynamic_cast<SequenceSpawn*>(m_world.FirstUnfinishedSequence());
    if (!head)
        return;
    SequenceSpawn& spawn = *head;
    GameObject* point = m_world.Registry.GameObjects.Find(spawn.SpawnPointId);
    if (!point) {
        spawn.Done = true;
        return;
    }
    // A skipped step or an unseen point finishes in one call. Newcomers already revealed in state
    // 2 are left alone, so their fade is not cut short.
    if (spawn.Skip || m_world.IsEntityTileClear(*point, false)) {
        if (spawn.State != 2)
            for (const uint32_t id : spawn.SpawnedIds)
                if (Actor* actor = m_world.Registry.FindActor(id))
                    Show(*actor);
        point->RaiseAnimationTrigger("deactivate");
        spawn.Done = true;
        return;
    }
    const GameObjectDefinition& definition = *point->Definition;
    switch (spawn.State) {
    case 0:
        if (spawn.Elapsed > 0.0f) {
            point->RaiseAnimationTrigger("activate");
            m_world.PlaySoundAtEntity(definition.activateSound, *point, 1.0f, 1.0f);
            spawn.State = 1;
        }
        break;
    case 1:
        if (spawn.Elapsed > definition.spawnPointHoldTime) {
            for (const uint32_t id : spawn.SpawnedIds) {
                if (Actor* actor = m_world.Registry.FindActor(id)) {
                    // Fade is left as it is, so StepFade brings the actor in gradually.
                    actor->FadingOut = false;
                    actor->SpawnHidden = 0;
                }
            }
            spawn.State = 2;
        }
        break;
    default:
        if (spawn.Elapsed > definition.spawnPointHoldTime + definition.spawnPointHoldTimePost) {
            point->RaiseAnimationTrigger("deactivate");
            spawn.Done = true;
        }
        break;
    }
}

// Each finished step makes the next one the head, so a run of hidden or skipped effects plays out
// within one frame. The loop stops at a step that still needs time or at one of another kind.
void GameObjectSimulator::PlayObjectEffects()
{
    for (;;) {
        auto* head = dynamic_cast<SequenceGameObjectEffect*>(m_world.FirstUnfinishedSequence());
        if (!head)
            return;
        PlayObjectEffect(*head);
        if (!head->Done)
            return;
    }
}

// Phase 0 starts the effect and phase 1 waits out its duration. The two tests are not exclusive,
// so a hidden or skipped step, or one with a duration of 0, passes through both in one call.
void GameObjectSimulator::PlayObjectEffect(SequenceGameObjectEffect& effect)
{
    if (effect.Kind == kObjectEffectNone) {
        effect.Done = true;
        return;
    }
    // A true result from IsTileClear is taken as hidden here, despite the name.
    bool hidden = m_world.IsTileClear(TileAt(effect.Position), false);
    GameObject* target = nullptr;
    // An id of 0 means the effect works on its position alone. An id that no longer finds an
    // object ends the step without playing anything.
    if (effect.TargetId != 0) {
        target = m_world.Registry.GameObjects.Find(effect.TargetId);
        if (!target) {
            effect.Done = true;
            return;
        }
        // A door goes by the fog flag of its graph node instead of the tile test; without a node
        // the first result stands.
        if (target->Definition->specialType == kSpecialTypeDoor)
            if (const GraphNode* node = m_owner.GetTileMapSimulator().GetNode(target->GetTilePosition()))
                hidden = (node->blockingFlags & kPathBlockFogOfWar) != 0;
    }
    const bool now = hidden || effect.Skip;
    if (effect.Phase == 0 && (now || effect.Elapsed > 0.0f)) {
        if (!StartObjectEffect(effect, target)) {
            effect.Done = true;
            return;
        }
        if (!effect.Effect.empty())
            m_owner.GetEntitySimulator().SpawnEffect(effect.Effect.view(), effect.Position, 0.0f, true);
        // Restarted so that Duration counts from the moment the effect began, not from when the
        // step came up.
        effect.Elapsed = 0.0f;
        effect.Phase = 1;
    }
    if (effect.Phase == 1 && (now || effect.Elapsed >= effect.Duration)) {
        // The target is removed only now, after the duration, so the fade begun in phase 0 has
        // time to show.
        if (effect.Kind == kObjectEffectFadeOut && target) {
            m_owner.GetQuestSimulator().OnEntityRemoved(target->Id);
            m_owner.GetEntitySimulator().RemoveEntityById(target->Id, true, false);
        }
        m_world.HoldCamera();
        effect.Done = true;
    }
}

// Kinds that need a target still return true without one, so the step runs its duration and merely
// changes nothing. Only a failed spawn returns false.
bool GameObjectSimulator::StartObjectEffect(SequenceGameObjectEffect& effect, GameObject* target)
{
    InteractionSimulator& interaction = m_owner.GetInteractionSimulator();
    Door* door =
        target && target->Definition->specialType == kSpecialTypeDoor ? static_cast<Door*>(target) : nullptr;
    switch (effect.Kind) {
    case kObjectEffectSpawn: {
        GameObject* spawned = m_owner.GetEntitySimulator().SpawnGameObject(effect.ObjectDefinition.view(),
                                                                           effect.Position, true);
        if (!spawned)
            return false;
        // Starts fully faded, so StepFade brings the new object in instead of letting it pop up.
        spawned->Fade = 1.0f;
        return true;
    }
    case kObjectEffectFadeOut:
        if (target)
            target->FadingOut = true;
        return true;
    case kObjectEffectActivate:
        if (target)
            interaction.ActivateObject(target->Id, true);
        return true;
    // A door is closed and locked, while another object is deactivated instead. The plain close
    // below affects doors alone.
    case kObjectEffectCloseAndLock:
        if (door)
            interaction.SetDoorState(*door, false, true, true);
        else if (target)
            interaction.ActivateObject(target->Id, false);
        return true;
    case kObjectEffectClose:
        if (door)
            interaction.SetDoorState(*door, false, false, true);
        return true;
    case kObjectEffectDisable:
        if (target)
            interaction.SetObjectEnabled(*target, false, true);
        return true;
    default:
        return true;
    }
}

// Searches the whole queue, so the victory runs even behind other unfinished steps. Its timers run
// side by side, and TotalTime alone ends the step, whether or not the others have passed.
void GameObjectSimulator::PlayVictory(float dt)
{
    SequenceVictory* victory = nullptr;
    for (const SequencePtr& sequence : m_world.Sequences)
        if (sequence && !sequence->Done && sequence->GetTypeName() == "victory") {
            victory = dynamic_cast<SequenceVictory*>(sequence.get());
            break;
        }
    if (!victory)
        return;
    if (victory->ShakeRequested) {
        // Cleared at once so that one request starts one shake.
        victory->ShakeRequested = false;
        World::CameraShake& shake = m_world.CameraState.Shake;
        // A shake with at least as much time left keeps its time and is only made stronger: 1.0
        // seconds at amplitude 6 becomes 1.0 seconds at 10. A shorter one is replaced whole.
        if (shake.TimeLeft >= kShakeSeconds)
            shake.Amplitude = std::max(shake.Amplitude, kShakeAmplitude);
        else
            shake = {kShakeSeconds, kShakeSeconds, kShakeAmplitude, 0};
    }
    if (CountDownPasses(victory->FanfareTime, dt))
        m_world.PlaySound(const_string_ref("victory_fanfare"), 1.0f, 1.0f);
    // A step without a banner style shows none rather than a blank one.
    if (CountDownPasses(victory->BannerTime, dt) && !victory->BannerStyle.empty())
        m_owner.GetUserInterface().ShowBanner(victory->BannerStyle.str(), LineOf(victory->BannerHeader),
                                              LineOf(victory->BannerText));
    // The level falls only while this timer runs, and the new music is chosen on the frame it runs
    // out.
    if (victory->MusicTime > 0.0f) {
        victory->MusicLevel = std::clamp(victory->MusicLevel - kMusicFadePerSecond * dt, 0.0f, 1.0f);
        if (CountDownPasses(victory->MusicTime, dt))
            m_world.GetSession().musicChoice = victory->Music.str();
    }
    victory->TotalTime -= dt;
    if (victory->TotalTime <= 0.0f)
        victory->Done = true;
}

// A timer of 0.05 with a frame of 0.1 drops to -0.05 and returns true; the next call sees it below
// 0 and returns false. One that starts at 0 never fires.
bool GameObjectSimulator::CountDownPasses(float& timer, float dt)
{
    // Each timer fires once: on the frame it reaches 0 or below.
    if (timer <= 0.0f)
        return false;
    timer -= dt;
    return timer <= 0.0f;
}

} // namespace vek
