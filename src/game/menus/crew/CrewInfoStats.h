#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vek {

struct Persistent;

// The numbers the crew panel shows of one crew member, from its effective definition, its weapon and the
// perks and utilities folded into it.
struct CrewInfoStats
{
    int32_t hitPoints = 0;
    int32_t movement = 0;
    int32_t rangedMinimum = 0;
    int32_t rangedExtra = 0;
    int32_t meleeMinimum = 0;
    int32_t meleeExtra = 0;
};

// The crew member's weapon is the one of its loadout, else its actor's own. None when no definition can
// be built for the name.
std::optional<CrewInfoStats> ComputeCrewInfoStats(std::string_view crewName, const Persistent& campaign);

} // namespace vek
