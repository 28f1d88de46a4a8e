#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

// What a mission objective asks for.
enum MissionObjectiveType : int32_t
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

// "kill", "kill_any", "collect", "collect_any", "script", "activate", "speak", "wait", "zone", "evacuate",
// "evacuate_auto", "group"; exact and case-sensitive, any other text kill_any.
int32_t ParseObjectiveType(std::string_view text);
// The word of the type; "" outside the table.
std::string ObjectiveTypeName(int32_t type);

} // namespace vek
