#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// The evacuation flow takes zones of type 0 and finds their entity by id.
enum class ZoneType : uint8_t
{
    Type0 = 0,
    Type1 = 1,
};

constexpr uint8_t kZoneTypeCount = 2;

struct TileMapZone
{
    bool active = false;
    ZoneType type = ZoneType::Type0;
    std::vector<iVector2> tiles;
    // The zone object it was built around.
    int32_t entityId = 0;
    // The objective's; empty for an evacuation zone.
    std::string name;
    // The party has been announced as inside.
    bool entered = false;

    void Save(OutputArchive& out) const;
    // The zone is unchanged when the record fails. A version 0 record was never entered.
    void Load(InputArchive& in);
};

} // namespace vek
