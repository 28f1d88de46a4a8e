#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

#include <vector>

namespace vek {

// The camera showing a spawn point and the actors it spawned; the state runs 0, 1, 2.
class SequenceSpawn : public Sequence
{
public:
    SequenceSpawn() : Sequence("spawn") {}

    uint32_t SpawnPointId = 0;
    std::vector<uint32_t> SpawnedIds;
    int32_t CameraMode = 0;
    float CameraSpeed = 0.0f;

protected:
    void VisitFields(SequenceFields& fields) override
    {
        fields.Fields(SpawnPointId, SpawnedIds, CameraMode, CameraSpeed);
    }
};

} // namespace vek
