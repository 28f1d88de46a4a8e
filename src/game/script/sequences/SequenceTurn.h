#pragma once

#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// A turn change, carried out by the turn simulator when it reaches the front.
class SequenceTurn : public Sequence
{
public:
    SequenceTurn() : Sequence("turn") {}

    enum KindType : int32_t
    {
        kBattleTurnsStart = 0,
        kRoundStart = 1,
        kFactionTurnEnd = 2,
        kNextActor = 3,
    };

    int32_t Kind = kBattleTurnsStart;
    // For kNextActor: the actor to make current, or 0 to step through the turn list by Step.
    uint32_t ActorId = 0;
    int32_t Step = 0;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(Kind, ActorId, Step); }
};

} // namespace vek
