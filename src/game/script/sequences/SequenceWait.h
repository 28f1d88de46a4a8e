#pragma once

#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// A pause of the queue; its seconds are the duration. The entity it holds (0 for none) keeps its waiting
// mark until the wait ends or is skipped.
class SequenceWait : public Sequence
{
public:
    SequenceWait() : Sequence("wait") {}

    uint32_t EntityId = 0;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(EntityId); }
};

} // namespace vek
