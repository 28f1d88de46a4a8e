#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// An effect played on or at a game object by the object rules, in a start and an end phase.
class SequenceGameObjectEffect : public Sequence
{
public:
    SequenceGameObjectEffect() : Sequence("gameObjectEffect") {}

    int32_t Kind = 0;
    // 0 start, 1 end.
    int32_t Phase = 0;
    // 0 for none.
    uint32_t TargetId = 0;
    fpVector2 Position;
    const_string_ref ObjectDefinition;
    const_string_ref Effect;

protected:
    void VisitFields(SequenceFields& fields) override
    {
        fields.Fields(Kind, Phase, TargetId, Position, ObjectDefinition, Effect);
    }
};

} // namespace vek
