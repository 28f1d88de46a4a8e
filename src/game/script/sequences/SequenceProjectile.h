#pragma once

#include "engine/foundation/math/fpRect.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// The camera following a volley until it has landed and lingered.
class SequenceProjectile : public Sequence
{
public:
    SequenceProjectile() : Sequence("projectile") {}

    uint32_t ShooterId = 0;
    uint32_t FollowedProjectileId = 0;
    uint32_t FocusTargetId = 0;
    fpRect FocusRect;
    int32_t FocusPriority = 0;
    bool FocusPointSet = false;
    // Of every traced path of the volley.
    fpRect Bounds;
    fpRect CameraRect;
    // Seconds.
    float LingerTime = 0.0f;
    // 0 none, 1 a kill of a non-player actor or a pass-through, 3 a kill of a player's actor.
    int32_t SlowMotion = 0;

protected:
    void VisitFields(SequenceFields& fields) override
    {
        fields.Fields(ShooterId, FollowedProjectileId, FocusTargetId, FocusRect, FocusPriority, FocusPointSet,
                      Bounds, CameraRect, LingerTime, SlowMotion);
    }
};

} // namespace vek
