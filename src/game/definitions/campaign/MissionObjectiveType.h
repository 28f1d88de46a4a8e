#pragma once

#include <cstdint>
#include <string_view>

// The types of mission objectives, named by an objective row's "Type" child.
namespace vek {

enum MissionObjectiveTypeEnum : int32_t
{
    kObjectiveKill = 0,
    kObjectiveKillAny = 1,
    kObjectiveCollect = 2,
    kObjectiveCollectAny = 3,
    kObjectiveScript = 4,
    kObjectiveActivate = 5,
    kObjectiveSpeak = 6,
    kObjectiveWait = 7,
    kObjectiveZone = 8,
    kObjectiveEvacuate = 9,
    kObjectiveEvacuateAuto = 10,
    kObjectiveGroup = 11,
};

// Exact, case-sensitive; any other name, the empty one included, is kObjectiveKillAny.
int32_t ParseMissionObjectiveType(std::string_view name);
// The type's name, or "" for a value outside the types.
std::string_view MissionObjectiveTypeName(int32_t type);

} // namespace vek
