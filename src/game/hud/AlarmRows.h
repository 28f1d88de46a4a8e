#pragma once

#include <cstdint>
#include <vector>

namespace vek {

class EncounterDefinition;

// One pip of the alarm screen: what it stands for and whether it is active now or still to come.
struct AlarmRow
{
    enum Kind : int32_t
    {
        kReinforcements = 0,
        kSelfDestruct = 1,
        kTurret = 2,
    };

    Kind kind = kReinforcements;
    bool active = false;

    bool operator==(const AlarmRow&) const = default;
};

// What the alarm screen reads from the world.
struct AlarmState
{
    bool raised = false;
    int32_t countdown = -1;
    int32_t step = -1;
    int32_t turretState = 0;
    int32_t reinforcementTier = 0;
};

// The pips in the order they are packed from the right: the active turrets, the active reinforcement waves,
// then, while the countdown runs, the waves, turrets and self-destruct still to come before the next pause
// of the alarm. At most kMaxAlarmRowsPerKind of each kind, so a broken encounter cannot flood the screen.
// truncated, when given, is set when some pips were left out.
std::vector<AlarmRow> ListAlarmRows(const EncounterDefinition* encounter, const AlarmState& state,
                                    bool* truncated = nullptr);

inline constexpr int32_t kMaxAlarmRowsPerKind = 12;

} // namespace vek
