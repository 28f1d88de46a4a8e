/*
 * Converts objective types to words and back through one table, so a row added there serves both
 * directions.
 */
#include "game/definitions/MissionObjectiveType.h"

#include "game/definitions/WordTable.h"

namespace vek {
namespace {

// In type order.
constexpr WordValue<int32_t> kObjectiveTypeWords[] = {
    {"kill", kObjectiveKill},
    {"kill_any", kObjectiveKillAny},
    {"collect", kObjectiveCollect},
    {"collect_any", kObjectiveCollectAny},
    {"script", kObjectiveScript},
    {"activate", kObjectiveActivate},
    {"speak", kObjectiveSpeak},
    {"wait", kObjectiveWait},
    {"zone", kObjectiveZone},
    {"evacuate", kObjectiveEvacuate},
    {"evacuate_auto", kObjectiveEvacuateAuto},
    {"group", kObjectiveGroup},
};

} // namespace

int32_t ParseObjectiveType(std::string_view text)
{
    return LookUpWord<int32_t>(kObjectiveTypeWords, text, kObjectiveKillAny);
}

std::string ObjectiveTypeName(int32_t type)
{
    // Compares values instead of indexing by type, so a number outside the enum, such as -1 or 12,
    // finds no row and never reads past the table.
    for (const WordValue<int32_t>& entry : kObjectiveTypeWords) {
        if (entry.value == type)
            return std::string(entry.word);
    }
    return {};
}

} // namespace vek
