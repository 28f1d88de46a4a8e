#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

// What a mission asks the generated ship to hold besides the generator's own spawns; filled by the
// encounter flow, read by the entity generator.
struct MissionSpawnRequests
{
    struct Request
    {
        std::string definitionName; // an actor or game-object definition
        int32_t a = 0;              // kept by every record made or claimed for the request
        int32_t count = 0;
        int32_t b = -1;
    };

    std::vector<Request> requests; // placed in order
    // Game-object name to the fewest pickups of it the ship must hold.
    std::unordered_map<const_string_ref, int32_t> pickupMinimums;
};

} // namespace vek
