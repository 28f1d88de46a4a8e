#include "game/battle/turns/TurnSimulator.h"

#include "game/battle/Simulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

void TurnSimulator::StartTurns()
{
    if (!IsTurnQueued(SequenceTurn::kBattleTurnsStart))
        m_owner.GetSequenceSimulator().QueueTurn(SequenceTurn::kBattleTurnsStart, 0, 0, "");
}

void TurnSimulator::NextActor(int32_t step)
{
    if (!IsTurnQueued(SequenceTurn::kNextActor))
        m_owner.GetSequenceSimulator().QueueTurn(SequenceTurn::kNextActor, 0, step, "next actor delta");
}

void TurnSimulator::SelectActorAt(int32_t index)
{
    if (IsTurnQueued(SequenceTurn::kNextActor) || index < 0 || size_t(index) >= m_world.TurnActorIds.size())
        return;
    m_owner.GetSequenceSimulator().QueueTurn(SequenceTurn::kNextActor, m_world.TurnActorIds[size_t(index)], 0,
                                             "next actor index");
}

bool TurnSimulator::SelectActor(const Actor& actor)
{
    const auto& ids = m_world.TurnActorIds;
    if (actor.RemovalState != 0 || std::find(ids.begin(), ids.end(), actor.Id) == ids.end())
        return false;
    if (!IsTurnQueued(SequenceTurn::kNextActor))
        m_owner.GetSequenceSimulator().QueueTurn(SequenceTurn::kNextActor, actor.Id, 0, "next actor id");
    return true;
}

bool TurnSimulator::HasMovesAt(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_world.TurnActorIds.size())
        return false;
    const Actor* actor = m_world.Registry.FindActor(m_world.TurnActorIds[size_t(index)]);
    return actor && (actor->ActionsLeft > 0 || actor->WalkDistanceLeft > 0.0f);
}

bool TurnSimulator::IsActorDone(const Actor& actor)
{
    return actor.ActionsLeft < 1 && actor.WalkDistanceLeft <= 0.0f && actor.ActionState == Actor::kNoAction;
}

bool TurnSimulator::IsTurnQueued(int32_t kind) const
{
    return std::any_of(m_world.Sequences.begin(), m_world.Sequences.end(),
                       [kind](const SequencePtr& sequence) {
                           const auto* turn = dynamic_cast<const SequenceTurn*>(sequence.get());
                           return turn && !turn->Done && turn->Kind == kind;
                       });
}

} // namespace vek
