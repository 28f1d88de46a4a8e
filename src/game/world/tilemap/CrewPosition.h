#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <string>

namespace vek {

class InputArchive;
class OutputArchive;

// Where the generator's "crew_position" marker lay.
struct CrewPosition
{
    iVector2 tile;
    int32_t priority = 1;
    std::string crewName;
    bool readyRoomSlot = false;

    void Save(OutputArchive& out) const;
    // The position is unchanged when the record fails.
    void Load(InputArchive& in);
};

} // namespace vek
