#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// The progress of one mission objective, of a quest or of an encounter.
struct ObjectiveState
{
    enum StateValue : int32_t
    {
        kInactive = 0,
        kActive = 1, // only active objectives make progress
        kDone = 2,
        kDonePresented = 3,
    };

    const_string_ref Name; // a MissionObjectiveDefinition
    uint32_t Id = 0;       // unique over the campaign
    int32_t State = kInactive;
    int32_t Group = 0; // 0 for a quest's own objective
    int32_t Progress = 0;
    int32_t Target = 0;
    bool Hidden = false; // completes without banner and text
    std::vector<uint32_t> EntityIds;
    // Infinite while there was no progress.
    fpVector2 LastPosition{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};

    void Save(OutputArchive& out) const;
    // The name must name one of `objectives`.
    void Load(InputArchive& in, const DefinitionTable<MissionObjectiveDefinition>& objectives =
                                    MissionObjectiveDefinition::GetTable());
};

} // namespace vek
