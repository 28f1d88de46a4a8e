/*
 * Wakes inactive actors whose tile the crew can see, gathers the newly woken ones into groups by
 * camera focus point and queues one camera visit for each group. AlertActors runs the whole pass
 * in a fixed order: wake and group, sort the groups, run conversations and triggers, then queue
 * the visits. Update later looks at the first unfinished sequence and decides when an intro there
 * is over. The two halves meet only through the world's sequences, so a skip is just a flag that
 * Update acts on.
 */
#include "game/battle/actors/AlertSimulator.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/mission/flow/ConversationSimulator.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceEnemyIntro.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace vek {
namespace {

constexpr int32_t kIntroCameraMode = 4;
constexpr float kDefaultSeparateIntroDistanceX = 600.0f;
constexpr float kDefaultSeparateIntroDistanceY = 300.0f;

// A battle run without settings (a benchmark) still groups its intros.
float ReadDistance(std::string_view key, float fallback)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->Has(key) ? settings->GetFloat(key) : fallback;
}

bool IsHostile(const World& world, const Actor& actor)
{
    // An actor without a faction counts as hostile to nobody, so its waking leaves ActorsAlerted
    // alone.
    return !actor.Faction.empty() && actor.Faction.view() != std::string_view(world.PlayerFaction);
}

SequenceEnemyIntro* AsEnemyIntro(Sequence* sequence)
{
    // Null passes through, so callers can hand over the result of FirstUnfinishedSequence
    // unchecked.
    return sequence && sequence->GetTypeName() == "enemyIntro" ? dynamic_cast<SequenceEnemyIntro*>(sequence)
                                                               : nullptr;
}

} // namespace

AlertSimulator::AlertSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world),
      m_separateIntroDistanceX(ReadDistance("Camera.SeparateIntroDistanceX", kDefaultSeparateIntroDistanceX)),
      m_separateIntroDistanceY(ReadDistance("Camera.SeparateIntroDistanceY", kDefaultSeparateIntroDistanceY))
{
}

void AlertSimulator::AlertActors()
{
    if (m_world.GetSession().GetGameState() != GameState::Combat)
        return;
    // Ids are collected and the triggers run after the ForEach, since a trigger can take actors
    // away while the registry is being walked.
    std::vector<uint32_t> alertedIds;
    std::vector<IntroGroup> groups;
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (!actor.Active) {
            // A cell that is not clear is one the crew can see.
            if (actor.NeverActivate || !actor.Node || m_world.IsEntityTileClear(actor, false))
                return;
            actor.Active = true;
            if (actor.ActorDef->activateOnAlert && !actor.Properties.GetBool("DoNotActivateOnAlert", false)) {
                actor.RaiseAnimationTrigger("aim");
                actor.RefreshAnimation = true;
            }
            // IntroRegistered outlives Active: an actor that is put to sleep and wakes again gets
            // neither its triggers nor an intro a second time. A NoIntro actor still runs its
            // triggers and only stays out of the groups.
            if (!actor.IntroRegistered) {
                alertedIds.push_back(actor.Id);
                if (!actor.NoIntro)
                    JoinIntroGroup(actor, groups);
            }
            actor.IntroRegistered = true;
        }
        // Reached for actors that were already active as well, not just for the newly woken ones.
        if (IsHostile(m_world, actor))
            m_world.ActorsAlerted = true;
    });
    OrderForVisit(groups);
    RunAlertTriggers(alertedIds);
    const float speed = Constants::GetDefault().introCameraEnemySpeed;
    for (IntroGroup& group : groups)
        m_owner.GetSequenceSimulator().QueueEnemyIntro(std::move(group.actorIds), group.centre,
                                                       kIntroCameraMode, "enemy", speed);
}

void AlertSimulator::JoinIntroGroup(const Actor& actor, std::vector<IntroGroup>& groups) const
{
    const fpVector2 focus = m_owner.GetCameraSimulator().GetEntityFocusPoint(actor);
    // The first group within both distances wins, and its centre moves with each new member, so
    // the outcome depends on the order of the actors. With the defaults, focus points at x 0 and
    // 500 on one height share a group centred on 250; one at 800 is then 550 away and joins too,
    // although it is 800 from the first.
    auto near = std::find_if(groups.begin(), groups.end(), [&](const IntroGroup& group) {
        return std::abs(group.centre.x - focus.x) < m_separateIntroDistanceX &&
               std::abs(group.centre.y - focus.y) < m_separateIntroDistanceY;
    });
    if (near == groups.end())
        near = groups.insert(groups.end(), IntroGroup{});
    near->actorIds.push_back(actor.Id);
    RecomputeCentre(*near);
}

void AlertSimulator::RecomputeCentre(IntroGroup& group) const
{
    const CameraSimulator& camera = m_owner.GetCameraSimulator();
    fpVector2 sum;
    int32_t count = 0;
    // Members no longer in the registry are left out of the mean; if none is found, the old centre
    // stays.
    for (const uint32_t id : group.actorIds)
        if (const Actor* member = m_world.Registry.FindActor(id)) {
            sum += camera.GetEntityFocusPoint(*member);
            ++count;
        }
    if (count > 0)
        group.centre = sum * (1.0f / float(count));
}

void AlertSimulator::OrderForVisit(std::vector<IntroGroup>& groups) const
{
    const Actor* current = m_owner.GetActorSimulator().GetCurrentActor();
    // Without a current actor there is no starting point, so the groups keep the order they were
    // found in.
    if (groups.size() < 2 || !current)
        return;
    fpVector2 from = current->Body.GetPosition();
    // Fills the list from the back, each time measuring from the group just placed. With the actor
    // at x 0 and groups at 100, 300 and 700, the slots from the back receive 100, 300 and 700, so
    // the camera starts at 700 and ends beside the actor.
    for (size_t k = groups.size(); k >= 1; --k) {
        // From the back, keeping the first strictly nearer one.
        size_t nearest = k - 1;
        float best = (groups[nearest].centre - from).LengthSquared();
        // The test reads i before lowering it, so the body sees k - 2 down to 0 and the unsigned
        // index never wraps inside it.
        for (size_t i = k - 1; i-- > 0;) {
            const float distance = (groups[i].centre - from).LengthSquared();
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
        std::swap(groups[nearest], groups[k - 1]);
        from = groups[k - 1].centre;
    }
}

void AlertSimulator::RunAlertTriggers(const std::vector<uint32_t>& alertedIds)
{
    for (const uint32_t id : alertedIds) {
        // A conversation or a trigger before may have taken the actor away.
        const Actor* actor = m_world.Registry.FindActor(id);
        if (!actor)
            continue;
        // The copied pointer keeps the definition alive if the conversation removes the actor; the
        // actor itself is not touched after this line.
        const std::shared_ptr<const ActorDefinition> definition = actor->ActorDef;
        if (!definition->onAlertConversation.empty())
            m_owner.GetConversationSimulator().Start(definition->onAlertConversation, false);
        if (!definition->onAlertTriggers.empty())
            m_owner.GetEscalationSimulator().RunEventActions(definition->onAlertTriggers);
    }
}

void AlertSimulator::Update()
{
    SequenceEnemyIntro* intro = AsEnemyIntro(m_world.FirstUnfinishedSequence());
    if (!intro)
        return;
    // An id whose actor is gone counts as showing nobody, so an intro for removed actors ends at
    // once.
    const bool showsSomeone = std::any_of(intro->ActorIds.begin(), intro->ActorIds.end(), [&](uint32_t id) {
        const Actor* actor = m_world.Registry.FindActor(id);
        return actor && !actor->NoIntro;
    });
    if (!showsSomeone) {
        intro->Done = true;
        return;
    }
    // Only intros that are still unfinished count, so the final linger time applies to the last
    // one left.
    const bool another =
        std::any_of(m_world.Sequences.begin(), m_world.Sequences.end(), [&](const auto& queued) {
            return queued.get() != intro && !queued->Done && AsEnemyIntro(queued.get());
        });
    const Constants& constants = Constants::GetDefault();
    const float linger = another ? constants.introCameraLingerTime : constants.introCameraLingerTimeFinal;
    if (intro->Elapsed > linger || intro->Skip)
        intro->Done = true;
}

void AlertSimulator::SkipEnemyIntro()
{
    // Does nothing while another kind of sequence is at the head; otherwise Update ends the intro
    // on its next call.
    if (SequenceEnemyIntro* intro = AsEnemyIntro(m_world.FirstUnfinishedSequence()))
        intro->Skip = true;
}

} // namespace vek
