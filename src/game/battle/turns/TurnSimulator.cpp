/*
 * Answers who acts now and who still may, and turns requests for another actor into queued "turn"
 * sequences. The state is the world's: CurrentFactionIndex points into TurnFactions and
 * SelectedTurnActor into TurnActorIds, and either index may lie outside its list, which the
 * lookups answer with the empty faction or null. StartTurns, NextActor, SelectActorAt and
 * SelectActor only queue; the selection changes when Update reaches the event. JoinTurn,
 * ResetActorTurn and RefreshTurnActors write to the actors and the lists at once.
 */
#include "game/battle/turns/TurnSimulator.h"

#include "engine/runtime/debug/DebugOption.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

TurnSimulator::DebugFlags& TurnSimulator::GetDebugFlags()
{
    static DebugFlags flags;
    return flags;
}

TurnSimulator::TurnSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    m_entityRemoved = world.EntityRemoved.Connect(this, &TurnSimulator::OnEntityRemoved);
    m_owner.GetUserInterface().SetOnCrewSelected(
        [this](uint32_t actorId) { return OnCrewSelected(actorId); });
    DebugOption(DebugOption::kToggle, "alarmDisable", "game");
    DebugOption(DebugOption::kButton, "alarmToggle", "game");
    DebugOption(DebugOption::kToggle, "skipEnemyTurn", "game");
}

TurnSimulator::~TurnSimulator()
{
    // The callback set in the constructor captures this, so it is replaced by an empty one before
    // the simulator goes.
    m_owner.GetUserInterface().SetOnCrewSelected({});
}

bool TurnSimulator::IsCombat() const
{
    return m_world.GetSession().GetGameState() == GameState::Combat;
}

bool TurnSimulator::IsTurnQueued(int32_t kind) const
{
    // A done turn does not count. Update marks an event done before running it, so its handler can
    // queue the same kind again.
    return std::any_of(m_world.Sequences.begin(), m_world.Sequences.end(),
                       [kind](const SequencePtr& sequence) {
                           const auto* turn = dynamic_cast<const SequenceTurn*>(sequence.get());
                           return turn && !turn->Done && turn->Kind == kind;
                       });
}

void TurnSimulator::QueueTurnEvent(int32_t kind, const std::string& label)
{
    m_owner.GetSequenceSimulator().QueueTurnEvent(kind, label);
}

const std::string& TurnSimulator::CurrentFaction() const
{
    // The index is -1 from a round's start until its first faction, and the list's size after
    // RefreshTurnActors; both give the empty faction.
    const int32_t index = m_world.CurrentFactionIndex;
    if (index < 0 || size_t(index) >= m_world.TurnFactions.size())
        return m_world.NoFaction;
    return m_world.TurnFactions[size_t(index)];
}

Actor* TurnSimulator::CurrentActor() const
{
    // The list holds ids, not pointers, so an actor that has left the registry comes back as null.
    const auto& ids = m_world.TurnActorIds;
    const int32_t index = m_world.SelectedTurnActor;
    return index >= 0 && size_t(index) < ids.size() ? m_world.Registry.FindActor(ids[size_t(index)])
                                                    : nullptr;
}

bool TurnSimulator::IsEligible(const Actor* actor) const
{
    // An action under way keeps an actor eligible with nothing left to spend: 0 actions and 0
    // distance still pass while ActionState is set.
    return actor && actor->HitPoints > 0 && actor->RemovalState == 0 &&
           (actor->ActionsLeft > 0 || actor->WalkDistanceLeft > 0.0f ||
            actor->ActionState != Actor::kNoAction) &&
           actor->Faction.view() == CurrentFaction();
}

void TurnSimulator::StartTurns()
{
    if (!IsTurnQueued(SequenceTurn::kBattleTurnsStart))
        m_owner.GetSequenceSimulator().QueueTurn(SequenceTurn::kBattleTurnsStart, 0, 0, "");
}

void TurnSimulator::NextActor(int32_t step)
{
    // Actor id 0 marks the event as a step. While one is queued further requests are dropped, so
    // two quick calls move one place, not two.
    if (!IsTurnQueued(SequenceTurn::kNextActor))
        m_owner.GetSequenceSimulator().QueueTurn(SequenceTurn::kNextActor, 0, step, "next actor delta");
}

void TurnSimulator::SelectActorAt(int32_t index)
{
    if (IsTurnQueued(SequenceTurn::kNextActor) || index < 0 || size_t(index) >= m_world.TurnActorIds.size())
        return;
    // The index is turned into an id now, so a list that changes before the event plays cannot
    // shift the choice. MakeCurrent tests eligibility then.
    m_owner.GetSequenceSimulator().QueueTurn(SequenceTurn::kNextActor, m_world.TurnActorIds[size_t(index)], 0,
                                             "next actor index");
}

bool TurnSimulator::SelectActor(const Actor& actor)
{
    if (!IsEligible(&actor))
        return false;
    // With a change already queued this actor is not added, yet the result is still true: it
    // reports eligibility.
    if (!IsTurnQueued(SequenceTurn::kNextActor))
        m_owner.GetSequenceSimulator().QueueTurn(SequenceTurn::kNextActor, actor.Id, 0, "next actor id");
    return true;
}

bool TurnSimulator::OnCrewSelected(uint32_t actorId)
{
    const Actor* actor = m_world.Registry.FindActor(actorId);
    return actor && SelectActor(*actor);
}

bool TurnSimulator::IsActorDone(const Actor& actor)
{
    return actor.ActionsLeft < 1 && actor.WalkDistanceLeft <= 0.0f && actor.ActionState == Actor::kNoAction;
}

bool TurnSimulator::HasMovesAt(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_world.TurnActorIds.size())
        return false;
    const Actor* actor = m_world.Registry.FindActor(m_world.TurnActorIds[size_t(index)]);
    // Looser than IsEligible: hit points, removal, faction and an action under way are not looked
    // at.
    return actor && (actor->ActionsLeft > 0 || actor->WalkDistanceLeft > 0.0f);
}

bool TurnSimulator::FactionHasMovesLeft() const
{
    for (size_t index = 0; index < m_world.TurnActorIds.size(); ++index)
        if (HasMovesAt(int32_t(index)))
            return true;
    return false;
}

void TurnSimulator::ResetActorTurn(Actor& actor)
{
    // An actor without a definition keeps the actions and distance it had; the flags below are
    // cleared all the same.
    if (const ActorDefinition* definition = actor.ActorDef.get()) {
        actor.ActionsLeft = definition->actionsPerTurn;
        actor.WalkDistanceLeft = definition->walkDistance;
    }
    actor.GuardState = 0;
    actor.Moved = false;
    actor.PerformedAction = false;
    actor.AiStep = 0;
    actor.TurnFinished = false;
    actor.PostChargeUsed = false;
    actor.AimPointSet = false;
    if (WeaponDefinition::GetTable().FindRecord(actor.Weapon))
        actor.ShotsFired = 0;
    actor.RefreshAnimation = true;
}

void TurnSimulator::JoinTurn(uint32_t actorId)
{
    Actor* actor = m_world.Registry.FindActor(actorId);
    if (!actor || !actor->Active)
        return;
    ResetActorTurn(*actor);
    const std::string faction = actor->Faction.str();
    auto& factions = m_world.TurnFactions;
    const auto found = std::find(factions.begin(), factions.end(), faction);
    // A new faction goes to the end and acts after those listed. An actor of a listed faction that
    // is not current needs no entry here, since FillTurnList gathers it when its turn comes.
    if (found == factions.end())
        factions.push_back(faction);
    else if (faction == CurrentFaction())
        m_world.TurnActorIds.push_back(actorId);
}

void TurnSimulator::RefreshTurnActors()
{
    ActorSimulator& actors = m_owner.GetActorSimulator();
    // Walks a copy, so that a change to the list while an actor finishes cannot invalidate the
    // loop.
    for (const uint32_t id : std::vector<uint32_t>(m_world.TurnActorIds))
        if (Actor* actor = m_world.Registry.FindActor(id))
            actors.FinishActorTurn(*actor);
    // One past the last faction: with two factions the index is 2, EndFactionTurn raises it to 3,
    // finds it beyond the list and starts the next round.
    m_world.CurrentFactionIndex = int32_t(m_world.TurnFactions.size());
}

void TurnSimulator::RequestSave(int32_t level)
{
    // Starting from 1, requests of 3 and then 2 leave 3. EndFactionTurn emits the level at the
    // round's end and sets it back to 1.
    m_saveLevel = std::max(m_saveLevel, level);
}

void TurnSimulator::OnEntityRemoved(Entity& entity)
{
    // CurrentActor looks the id up in the registry, so the step is queued only if the entity can
    // still be found there during the event.
    const Actor* current = CurrentActor();
    if (current && current == &entity)
        NextActor(1);
}

} // namespace vek
