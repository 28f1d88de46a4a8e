#pragma once

#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// The encounter ship blowing up, in stages 0 to 3 over its duration.
class SequenceSelfDestruct : public Sequence
{
public:
    SequenceSelfDestruct() : Sequence("selfDestruct") {}

    int32_t Stage = 0;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(Stage); }
};

} // namespace vek
