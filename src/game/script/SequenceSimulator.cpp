/*
 * Appends presentation steps to the world's sequence queue and, once per Update, advances the
 * first unfinished one. A Queue* call makes a step, fills in its fields and pushes it on the
 * queue. Update runs the head's clock, plays the head here if it is a wait, an info card set or an
 * instant kind, then clears finished steps out. Other kinds stay at the head until their owner
 * sets Done, and hold back the steps behind them until then. The queue itself lives in World; this
 * class keeps just its two references.
 */
#include "game/script/SequenceSimulator.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/hud/UserInterface.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/script/sequences/SequenceAlarm.h"
#include "game/script/sequences/SequenceEnemyIntro.h"
#include "game/script/sequences/SequenceGameObjectEffect.h"
#include "game/script/sequences/SequenceInfoCards.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/script/sequences/SequenceSelfDestruct.h"
#include "game/script/sequences/SequenceSpawn.h"
#include "game/script/sequences/SequenceTeleport.h"
#include "game/script/sequences/SequenceTriggerTrap.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/script/sequences/SequenceWait.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vek {
namespace {

constexpr float kSelfDestructSeconds = 2.0f;
constexpr int32_t kDefaultActorEffectKind = 4;

// Kinds that keep their own clock, which the head's would run twice.
constexpr std::array<std::string_view, 3> kOwnClocks = {"victory", "endGame", "newGamePlus"};
// Kinds that end as soon as they lead: the boarding step, and those whose owners are not there yet.
constexpr std::array<std::string_view, 6> kInstant = {"board",     "evac",      "camera",
                                                      "evacIntro", "objective", "event"};

template <size_t N> bool IsOneOf(const std::array<std::string_view, N>& kinds, const std::string& kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

SequenceSimulator::SequenceSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

void SequenceSimulator::Update(const UpdateInfo& frame)
{
    // At most one step is advanced per call, so three "board" steps in a row take three calls to
    // clear. The head is null when nothing is left to play.
    if (Sequence* head = m_world.FirstUnfinishedSequence()) {
        const std::string& kind = head->GetTypeName();
        if (!IsOneOf(kOwnClocks, kind))
            head->Elapsed += frame.dt;
        // The clock has already moved this frame. With a duration of 0.5 and frames of 0.25 s the
        // wait ends on its second frame as head; with a duration of 0 it ends on its first.
        if (auto* wait = dynamic_cast<SequenceWait*>(head)) {
            if (wait->Skip || wait->Elapsed >= wait->Duration)
                EndWait(*wait);
        } else if (auto* cards = dynamic_cast<SequenceInfoCards*>(head)) {
            PlayInfoCards(*cards);
        } else if (IsOneOf(kInstant, kind)) {
            head->Done = true;
        }
    }
    // Done last, because head and kind refer to a step that may be destroyed here. Finished steps
    // go wherever they stand in the queue, not just at its head, and null entries go too. A
    // reference handed out by a Queue* call must not be used past this point once its step is
    // done.
    std::vector<SequencePtr>& queue = m_world.Sequences;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [](const SequencePtr& sequence) { return !sequence || sequence->Done; }),
                queue.end());
}

bool SequenceSimulator::HandleInput(UserInput&)
{
    return false;
}

// Called every frame while the cards lead. The state goes from 0 to 1 before the set is shown, so
// later frames just wait for the menu to close. The state is saved, so a step loaded at 1 does not
// show its set again and ends once no card is open.
void SequenceSimulator::PlayInfoCards(SequenceInfoCards& cards)
{
    UserInterface& ui = m_owner.GetUserInterface();
    if (cards.State == 0) {
        cards.State = 1;
        ui.ShowInfoCards(cards.CardSet);
    }
    // A set the menu does not know shows nothing, and the queue goes on.
    if (!ui.IsInfoCardOpen())
        cards.Done = true;
}

void SequenceSimulator::EndWait(SequenceWait& wait)
{
    wait.Done = true;
    // The actor is looked up again by id, as it may have gone since the wait was queued; the wait
    // then simply ends.
    if (Actor* actor = m_world.Registry.FindActor(wait.EntityId))
        actor->Waiting = false;
}

// The reference is taken before the pointer is moved into the queue. It stays good when the vector
// grows, since growth moves the shared pointers and not the sequence they own.
template <class Kind> Kind& SequenceSimulator::Queue(const std::string& label)
{
    auto sequence = std::make_shared<Kind>();
    sequence->Label = label;
    Kind& queued = *sequence;
    m_world.Sequences.push_back(std::move(sequence));
    return queued;
}

// For kinds without a class of their own. The pointer is copied into the queue here, not moved, so
// it can still be dereferenced for the return.
Sequence& SequenceSimulator::QueuePlain(const char* typeName, const std::string& label)
{
    auto sequence = std::make_shared<Sequence>(typeName);
    sequence->Label = label;
    m_world.Sequences.push_back(sequence);
    return *sequence;
}

SequenceWait& SequenceSimulator::QueueWait(uint32_t entityId, const std::string& label, float seconds)
{
    SequenceWait& wait = Queue<SequenceWait>(label);
    wait.EntityId = entityId;
    wait.Duration = seconds;
    // The mark is set on queueing, not when the wait comes to lead, so the actor also counts as
    // waiting while earlier steps play. EndWait clears it.
    if (Actor* actor = m_world.Registry.FindActor(entityId))
        actor->Waiting = true;
    return wait;
}

SequenceTurn& SequenceSimulator::QueueTurn(int32_t kind, uint32_t actorId, int32_t step,
                                           const std::string& label)
{
    SequenceTurn& turn = Queue<SequenceTurn>(label);
    turn.Kind = kind;
    turn.ActorId = actorId;
    turn.Step = step;
    return turn;
}

// A turn step tied to no actor: the actor id and the step are both 0.
SequenceTurn& SequenceSimulator::QueueTurnEvent(int32_t kind, const std::string& label)
{
    return QueueTurn(kind, 0, 0, label);
}

// Update finishes this step on the first frame it leads, so it holds the queue for one frame.
Sequence& SequenceSimulator::QueueBoard()
{
    return QueuePlain("board", "");
}

SequenceAlarm& SequenceSimulator::QueueAlarm()
{
    return Queue<SequenceAlarm>("");
}

// Update runs this step's clock but does not compare it with the duration; the stages and the end
// are its owner's work.
SequenceSelfDestruct& SequenceSimulator::QueueSelfDestruct()
{
    SequenceSelfDestruct& selfDestruct = Queue<SequenceSelfDestruct>("");
    selfDestruct.Duration = kSelfDestructSeconds;
    return selfDestruct;
}

// Keeps the trap's id and not a pointer, so the step can be saved and does not depend on the
// object's lifetime.
SequenceTriggerTrap& SequenceSimulator::QueueTriggerTrap(const GameObject& trap)
{
    SequenceTriggerTrap& trigger = Queue<SequenceTriggerTrap>("");
    trigger.EntityId = trap.Id;
    return trigger;
}

SequenceActorEffect& SequenceSimulator::QueueActorEffectDefault(const Entity& entity,
                                                                const std::string& label)
{
    SequenceActorEffect& effect = Queue<SequenceActorEffect>(label);
    effect.ActorId = entity.Id;
    effect.EffectKind = kDefaultActorEffectKind;
    // Copied on queueing, so this step's duration stays fixed from here on unless the caller
    // changes it.
    effect.Duration = Constants::GetDefault().actorEffectCameraLingerTime;
    return effect;
}

// The ids are taken by value and moved into the step, so a caller that passes a temporary or moves
// its vector in pays for no copy.
SequenceEnemyIntro& SequenceSimulator::QueueEnemyIntro(std::vector<uint32_t> actorIds, fpVector2 cameraPoint,
                                                       int32_t cameraMode, const std::string& label,
                                                       float cameraSpeed)
{
    SequenceEnemyIntro& intro = Queue<SequenceEnemyIntro>(label);
    intro.ActorIds = std::move(actorIds);
    intro.CameraPoint = cameraPoint;
    intro.CameraMode = cameraMode;
    intro.CameraSpeed = cameraSpeed;
    return intro;
}

SequenceProjectile& SequenceSimulator::QueueProjectile()
{
    return Queue<SequenceProjectile>("");
}

// Phase is left at 0, the start, for the step's owner to carry on from.
SequenceGameObjectEffect& SequenceSimulator::QueueGameObjectEffect(int32_t kind, uint32_t targetId,
                                                                   fpVector2 position,
                                                                   const_string_ref objectDefinition,
                                                                   const_string_ref effect, float duration,
                                                                   const std::string& label)
{
    SequenceGameObjectEffect& step = Queue<SequenceGameObjectEffect>(label);
    step.Kind = kind;
    step.TargetId = targetId;
    step.Position = position;
    step.ObjectDefinition = objectDefinition;
    step.Effect = effect;
    step.Duration = duration;
    return step;
}

// The spawn point is kept by id, while the spawned ids are moved in as a list that the step then
// owns.
SequenceSpawn& SequenceSimulator::QueueSpawn(const GameObject& spawnPoint, std::vector<uint32_t> spawnedIds,
                                             int32_t cameraMode, const std::string& label, float cameraSpeed)
{
    SequenceSpawn& spawn = Queue<SequenceSpawn>(label);
    spawn.SpawnPointId = spawnPoint.Id;
    spawn.SpawnedIds = std::move(spawnedIds);
    spawn.CameraMode = cameraMode;
    spawn.CameraSpeed = cameraSpeed;
    return spawn;
}

SequenceTeleport& SequenceSimulator::QueueTeleport(const Actor& actor, iVector2 targetTile,
                                                   const_string_ref vanishEffect,
                                                   const_string_ref appearEffect, const_string_ref extraName)
{
    SequenceTeleport& teleport = Queue<SequenceTeleport>("");
    teleport.ActorId = actor.Id;
    teleport.TargetTile = targetTile;
    teleport.VanishEffect = vanishEffect;
    teleport.AppearEffect = appearEffect;
    teleport.ExtraName = extraName;
    return teleport;
}

// Update leaves the clock of this kind and of "endGame" alone, so Elapsed stays 0 until their
// owner advances it, and the step leads until it is marked done.
void SequenceSimulator::QueueNewGamePlus()
{
    QueuePlain("newGamePlus", "");
}

void SequenceSimulator::QueueEndGame()
{
    QueuePlain("endGame", "");
}

} // namespace vek
