#pragma once

#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// The camera showing a trap before it fires.
class SequenceTriggerTrap : public Sequence
{
public:
    SequenceTriggerTrap() : Sequence("triggerTrap") {}

    uint32_t EntityId = 0;
    bool Fired = false;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(EntityId, Fired); }
};

} // namespace vek
