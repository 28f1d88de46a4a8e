#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// What a "gameObjectEffect" step does when it starts.
enum GameObjectEffectKind : int32_t
{
    kObjectEffectNone = 0,
    kObjectEffectSpawn = 1,   // the named object appears at the position, fading in
    kObjectEffectFadeOut = 2, // the target fades out and goes at the end
    kObjectEffectActivate = 3,
    kObjectEffectWait = 4,
    kObjectEffectCloseAndLock = 5, // a door; anything else is deactivated
    kObjectEffectClose = 6,        // a door, left unlocked
    kObjectEffectDisable = 7,      // silently
};

// An effect played on or at a game object by the object rules, in a start and an end phase.
class SequenceGameObjectEffect : public Sequence
{
public:
    SequenceGameObjectEffect() : Sequence("gameObjectEffect") {}

    int32_t Kind = 0; // GameObjectEffectKind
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
