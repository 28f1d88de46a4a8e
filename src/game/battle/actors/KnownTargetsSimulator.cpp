#include "game/battle/actors/KnownTargetsSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/world/entities/Actor.h"

namespace vek {

void KnownTargetsSimulator::UpdateAIActor(Actor& actor, float)
{
    ++m_aiSteps;
    if (actor.ActionState != Actor::kNoAction || TurnSimulator::IsActorDone(actor))
        return;
    ActorSimulator& actors = m_owner.GetActorSimulator();
    ActorActionSimulator& actions = actors.GetActionSimulator();
    if (!actions.IsActorReady(actor))
        return;
    if (actions.SelectActionByName(actor, "guard")) {
        actions.ConfirmCurrentAction(actor);
        return;
    }
    actor.ActionsLeft = 0;
    actor.WalkDistanceLeft = 0.0f;
    actors.OnActorTurnDone(actor);
}

void KnownTargetsSimulator::RevealAllEnemiesTo(Actor& actor)
{
    informedIds.push_back(actor.Id);
}

} // namespace vek
