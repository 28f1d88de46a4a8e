#pragma once

#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// A hold of the presentation while a hit plays out.
class SequenceHurt : public Sequence
{
public:
    SequenceHurt() : Sequence("hurt") {}

    // Seconds left.
    float Timer = 0.0f;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(Timer); }
};

} // namespace vek
