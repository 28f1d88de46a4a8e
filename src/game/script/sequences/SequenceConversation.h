#pragma once

#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// A conversation; the conversation simulator plays it.
class SequenceConversation : public Sequence
{
public:
    SequenceConversation() : Sequence("conversation") {}

    // While set the talk display waits.
    bool Hold = false;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(Hold); }
};

} // namespace vek
