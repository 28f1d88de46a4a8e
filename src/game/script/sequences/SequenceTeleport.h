#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// An actor vanishing and appearing on another tile, with the camera following.
class SequenceTeleport : public Sequence
{
public:
    enum PhaseType : int32_t
    {
        kVanish = 0,
        kFadeOut = 1,
        kAppear = 2,
        kLinger = 3,
    };

    SequenceTeleport() : Sequence("teleport") {}

    uint32_t ActorId = 0;
    iVector2 TargetTile;
    const_string_ref VanishEffect;
    const_string_ref AppearEffect;
    // Handed through by the queueing call; nothing names one yet.
    const_string_ref ExtraName;
    bool CameraArrived = false;
    fpVector2 CameraTarget;
    float CameraSpeed = 0.0f;
    int32_t Phase = kVanish;

protected:
    void VisitFields(SequenceFields& fields) override
    {
        fields.Fields(ActorId, TargetTile, VanishEffect, AppearEffect, ExtraName, CameraArrived, CameraTarget,
                      CameraSpeed, Phase);
    }
};

} // namespace vek
