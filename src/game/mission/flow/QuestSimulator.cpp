/*
 * Drives a mission's objectives from activation to victory, one group at a time. StartMission
 * activates the lowest group; removed entities, zones, rounds and calls by name then feed Progress
 * or Complete, which mark objectives done and queue one shared "objective" step. Update waits for
 * that step, marks the done objectives presented and lets CheckGroupDone start the next group or
 * win. The objective states live in the world, while the current group, the pending step and the
 * won flag are kept here. A loaded game enters through RefreshQuestStates instead of StartMission.
 */
#include "game/mission/flow/QuestSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/battle/Simulator.h"
#include "game/battle/ships/ZoneSimulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/MissionObjectiveType.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/mission/flow/EvacSimulator.h"
#include "game/mission/flow/MissionCompleteSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceWait.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <string>

namespace vek {
namespace {

std::shared_ptr<MissionObjectiveDefinition> DefinitionOf(const ObjectiveState& state)
{
    return MissionObjectiveDefinition::GetTable().Find(state.Name);
}

// True for an active objective alone. One whose group has not started is inactive and fails this
// test, so kills and pickups made before then are not credited to it.
bool IsUnfinished(const ObjectiveState& state)
{
    return state.State == ObjectiveState::kActive;
}

} // namespace

QuestSimulator::QuestSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world),
      m_questRequested(world.GetSession().questRequestEvent.Connect(this, &QuestSimulator::RequestQuest)),
      m_locationVisited(
          world.GetSession().locationVisitedEvent.Connect(this, &QuestSimulator::OnLocationVisited))
{
    LogBrokenQuests();
}

void QuestSimulator::StartMission()
{
    // A negative group means that none is under way, and CheckGroupDone does nothing then. A
    // mission without objectives stays in that state.
    m_group = -1;
    m_won = false;
    m_lastRound = m_world.RoundNumber;
    m_objectiveStep.reset();
    if (m_world.MissionObjectives.empty())
        return;
    int32_t first = m_world.MissionObjectives.front().Group;
    for (const ObjectiveState& state : m_world.MissionObjectives)
        first = std::min(first, state.Group);
    StartGroup(first);
}

void QuestSimulator::RefreshQuestStates()
{
    m_lastRound = m_world.RoundNumber;
    m_group = -1;
    m_objectiveStep.reset();
    // A completion step does not outlive a save; its objectives count as presented.
    for (ObjectiveState& state : m_world.MissionObjectives)
        if (state.State == ObjectiveState::kDone)
            state.State = ObjectiveState::kDonePresented;
    // The group under way is deduced from the states as the lowest one with an active objective:
    // with group 0 presented and group 1 active, it is 1.
    for (const ObjectiveState& state : m_world.MissionObjectives)
        if (state.State == ObjectiveState::kActive && (m_group < 0 || state.Group < m_group))
            m_group = state.Group;
    // An objective that is already active is not activated again by StartGroup, so its evacuation
    // has to be started here.
    for (const ObjectiveState& state : m_world.MissionObjectives) {
        const std::shared_ptr<MissionObjectiveDefinition> definition = DefinitionOf(state);
        if (definition && definition->type == kObjectiveEvacuate && state.State == ObjectiveState::kActive)
            m_owner.GetEvacSimulator().StartEvacuation();
    }
    RefreshCampaignQuests();
}

// Objectives completed ahead of their group are no longer inactive and are passed over. The
// closing check moves on at once when the whole group is already presented.
void QuestSimulator::StartGroup(int32_t group)
{
    m_group = group;
    for (ObjectiveState& state : m_world.MissionObjectives)
        if (state.Group == group && state.State == ObjectiveState::kInactive)
            ActivateObjective(state);
    CheckGroupDone();
}

void QuestSimulator::ActivateObjective(ObjectiveState& state)
{
    const std::shared_ptr<MissionObjectiveDefinition> definition = DefinitionOf(state);
    if (!definition)
        return;
    state.State = ObjectiveState::kActive;
    switch (definition->type) {
    case kObjectiveEvacuateAuto:
        Complete(state);
        break;
    case kObjectiveEvacuate:
        m_owner.GetEvacSimulator().StartEvacuation();
        break;
    case kObjectiveZone:
        if (const Entity* zone = m_owner.GetZoneSimulator().FindZone(definition->target.str()))
            m_owner.GetZoneSimulator().ActivateZone(*zone, ZoneType::Type1, definition->target.str());
        break;
    case kObjectiveScript:
    case kObjectiveActivate:
    case kObjectiveSpeak:
    case kObjectiveGroup:
        // No event counted in this class progresses these kinds, so they stay active until
        // CompleteObjective names them, and their group waits for that. The set limits the warning
        // to one per type.
        if (m_loggedTypes.insert(definition->type).second)
            LogHandler::Log(LogChannel::kScript, LogHandler::kWarning,
                            "Quests: objectives of type '" +
                                std::string(MissionObjectiveTypeName(definition->type)) + "' are not run");
        break;
    default:
        // A count of zero or less is already reached, so the objective is done without waiting for
        // an event.
        if (state.Target <= 0)
            Complete(state);
        break;
    }
}

void QuestSimulator::Update(const UpdateInfo&)
{
    // Several rounds may have passed since the last check: going from 3 to 5 credits 2. When the
    // number falls, nothing is credited, but m_lastRound still follows it.
    if (m_world.RoundNumber != m_lastRound) {
        const int32_t rounds = m_world.RoundNumber - m_lastRound;
        m_lastRound = m_world.RoundNumber;
        if (rounds > 0)
            for (ObjectiveState& state : m_world.MissionObjectives)
                if (IsWaitingObjective(state))
                    Progress(state, rounds);
        AdvanceRoundObjectives(rounds);
    }
    HighlightMapConsoles();
    ShowSpaceTutorialIndicator();
    // Objectives completed while the step ran are presented together once it is over. The pointer
    // is cleared first because CheckGroupDone returns while a step is set.
    if (m_objectiveStep && m_objectiveStep->Done) {
        m_objectiveStep.reset();
        for (ObjectiveState& state : m_world.MissionObjectives)
            if (state.State == ObjectiveState::kDone)
                state.State = ObjectiveState::kDonePresented;
        CheckGroupDone();
    }
}

void QuestSimulator::OnEntityRemoved(uint32_t entityId)
{
    const GameObject* object = m_world.Registry.FindGameObject(entityId);
    if (!object)
        return;
    const std::string_view playerFaction = Constants::GetDefault().playerFaction.view();
    const bool enemy =
        object->IsActor() && object->Faction.view() != playerFaction &&
        std::find(m_world.CrewIds.begin(), m_world.CrewIds.end(), entityId) == m_world.CrewIds.end();
    const bool pickup = object->Definition && object->Definition->specialType == kSpecialTypeLoot;
    for (ObjectiveState& state : m_world.MissionObjectives) {
        if (!IsUnfinished(state))
            continue;
        const std::shared_ptr<MissionObjectiveDefinition> definition = DefinitionOf(state);
        if (!definition)
            continue;
        // An ObjectiveId of 0 ties the object to no objective. One removal can progress several
        // objectives: a tied enemy counts for its kill objective and for a kill-any objective as
        // well.
        const bool targeted = object->ObjectiveId != 0 && uint32_t(object->ObjectiveId) == state.Id;
        const bool counts = (definition->type == kObjectiveKill && targeted) ||
                            (definition->type == kObjectiveCollect && targeted) ||
                            (definition->type == kObjectiveKillAny && enemy) ||
                            (definition->type == kObjectiveCollectAny && pickup);
        if (counts) {
            state.LastPosition = object->Body.GetPosition();
            Progress(state, 1);
        }
    }
}

// Completes matching objectives outright, whatever their count. With includeInactive, an objective
// of a later group can be done early, and StartGroup then leaves it as it is.
void QuestSimulator::ProgressZoneObjective(std::string_view name, bool includeInactive)
{
    for (ObjectiveState& state : m_world.MissionObjectives) {
        const std::shared_ptr<MissionObjectiveDefinition> definition = DefinitionOf(state);
        if (!definition || definition->type != kObjectiveZone || definition->target.view() != name)
            continue;
        if (IsUnfinished(state) || (includeInactive && state.State == ObjectiveState::kInactive))
            Complete(state);
    }
}

bool QuestSimulator::CompleteObjective(std::string_view name)
{
    for (ObjectiveState& state : m_world.MissionObjectives)
        if (state.Name.view() == name && state.State < ObjectiveState::kDone) {
            Complete(state);
            return true;
        }
    return false;
}

// Wins at once, without waiting for the completion step or for other objectives that are still
// open.
void QuestSimulator::OnEvacuated()
{
    for (ObjectiveState& state : m_world.MissionObjectives) {
        const std::shared_ptr<MissionObjectiveDefinition> definition = DefinitionOf(state);
        if (definition && definition->type == kObjectiveEvacuate && state.State < ObjectiveState::kDone)
            Complete(state);
    }
    Win();
}

// The objective must have a definition, which is read here unchecked; the callers make sure of it.
// Progress stops at the target, and an event step runs when its count is crossed: with a target of
// 5, adding 4 to 3 gives 5 and runs the steps for 4 and 5, but not the one for 3.
void QuestSimulator::Progress(ObjectiveState& state, int32_t amount)
{
    const std::shared_ptr<MissionObjectiveDefinition> definition = DefinitionOf(state);
    const int32_t before = state.Progress;
    state.Progress = std::min(state.Progress + amount, std::max(state.Target, 0));
    for (const ObjectiveProgressEvents& step : definition->onProgressEvents)
        if (step.count > before && step.count <= state.Progress)
            m_owner.GetEscalationSimulator().RunEventActions(step.events);
    if (state.Progress >= state.Target)
        Complete(state);
}

void QuestSimulator::Complete(ObjectiveState& state)
{
    if (state.State >= ObjectiveState::kDone)
        return;
    // Marked done before the events run, so that an event leading back here for the same objective
    // returns at the check above.
    state.State = ObjectiveState::kDone;
    state.Progress = std::max(state.Progress, state.Target);
    if (const std::shared_ptr<MissionObjectiveDefinition> definition = DefinitionOf(state))
        m_owner.GetEscalationSimulator().RunEventActions(definition->onComplete);
    // The step shows the completion; the objective counts as presented once it is over.
    if (!m_objectiveStep) {
        // The new step is fetched as the last of the world's sequences, so nothing may be queued
        // between these two lines.
        m_owner.GetSequenceSimulator().QueueWait(0, "objective", 0.0f);
        m_objectiveStep = m_world.Sequences.back();
    }
}

void QuestSimulator::CheckGroupDone()
{
    if (m_won || m_group < 0 || m_objectiveStep)
        return;
    const auto inGroup = [this](const ObjectiveState& state) { return state.Group == m_group; };
    const bool done = std::all_of(m_world.MissionObjectives.begin(), m_world.MissionObjectives.end(),
                                  [&](const ObjectiveState& state) {
                                      return !inGroup(state) || state.State == ObjectiveState::kDonePresented;
                                  });
    if (!done)
        return;
    // Group numbers may have gaps: after group 0, with 2 and 5 left, 2 is next. The number rises
    // with each start, so StartGroup and CheckGroupDone cannot call each other endlessly.
    int32_t next = -1;
    for (const ObjectiveState& state : m_world.MissionObjectives)
        if (state.Group > m_group && (next < 0 || state.Group < next))
            next = state.Group;
    if (next >= 0) {
        StartGroup(next);
        return;
    }
    m_group = -1;
    // Objectives of all groups are searched. When one of them is kObjectiveEvacuate, the win is
    // left to OnEvacuated; kObjectiveEvacuateAuto does not hold it back.
    if (!HasEvacuateObjective())
        Win();
}

bool QuestSimulator::HasEvacuateObjective() const
{
    return std::any_of(m_world.MissionObjectives.begin(), m_world.MissionObjectives.end(),
                       [](const ObjectiveState& state) {
                           const std::shared_ptr<MissionObjectiveDefinition> definition = DefinitionOf(state);
                           return definition && definition->type == kObjectiveEvacuate;
                       });
}

// The last group and the evacuation both end here, and the flag lets the first of them report the
// victory.
void QuestSimulator::Win()
{
    if (std::exchange(m_won, true))
        return;
    m_owner.GetMissionCompleteSimulator().OnMissionWon();
}

} // namespace vek
