/*
 * Converts between objective type names and their numbers through one array, in which a name's
 * position is its number.
 */
#include "game/definitions/campaign/MissionObjectiveType.h"

#include <algorithm>
#include <array>

namespace vek {
namespace {

// The order must match MissionObjectiveTypeEnum: "collect" is at index 2, which is
// kObjectiveCollect. Adding a type means changing both.
constexpr std::array<std::string_view, 12> kNames{"kill",   "kill_any", "collect",       "collect_any",
                                                  "script", "activate", "speak",         "wait",
                                                  "zone",   "evacuate", "evacuate_auto", "group"};

} // namespace

int32_t ParseMissionObjectiveType(std::string_view name)
{
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    return found == kNames.end() ? kObjectiveKillAny : static_cast<int32_t>(found - kNames.begin());
}

std::string_view MissionObjectiveTypeName(int32_t type)
{
    return type >= 0 && type < static_cast<int32_t>(kNames.size()) ? kNames[type] : std::string_view();
}

} // namespace vek
