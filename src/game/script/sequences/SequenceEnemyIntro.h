#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

#include <vector>

namespace vek {

// The camera showing a group of enemies that have just noticed the crew.
class SequenceEnemyIntro : public Sequence
{
public:
    SequenceEnemyIntro() : Sequence("enemyIntro") {}

    std::vector<uint32_t> ActorIds;
    fpVector2 CameraPoint;
    int32_t CameraMode = 0;
    float CameraSpeed = 0.0f;

protected:
    void VisitFields(SequenceFields& fields) override
    {
        fields.Fields(ActorIds, CameraPoint, CameraMode, CameraSpeed);
    }
};

} // namespace vek
