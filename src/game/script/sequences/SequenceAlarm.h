#pragma once

#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// The alarm going off: its banner and effects, then a short hold.
class SequenceAlarm : public Sequence
{
public:
    SequenceAlarm() : Sequence("alarm") {}

    bool Started = false;
    // Seconds left of the hold.
    float Timer = 0.0f;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(Started, Timer); }
};

} // namespace vek
