/*
 * Turns the state of the alarm into the list of pips to show. ListAlarmRows adds what is active
 * now, then looks ahead through the encounter's alarm steps up to the next pause and adds what
 * they will bring. RowList does the appending and holds the limit per kind, which active and
 * coming pips share.
 */
#include "game/hud/AlarmRows.h"

#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

class RowList
{
public:
    explicit RowList(std::vector<AlarmRow>& rows) : m_rows(rows) {}

    void Add(AlarmRow::Kind kind, bool active, int32_t count)
    {
        // A count of zero or less adds nothing, and callers rely on that. With 10 waves active and
        // 4 coming, 2 more fit before the limit of 12 sets truncated.
        for (int32_t i = 0; i < count; ++i) {
            int32_t& made = m_counts[kind];
            if (made >= kMaxAlarmRowsPerKind) {
                truncated = true;
                return;
            }
            ++made;
            m_rows.push_back({kind, active});
        }
    }

    bool truncated = false;

private:
    std::vector<AlarmRow>& m_rows;
    // Indexed by AlarmRow::Kind, so a new kind needs a larger array.
    int32_t m_counts[3] = {};
};

bool PausesTheAlarm(int32_t type)
{
    return type == AlarmAction::kTimer || type == AlarmAction::kWaitForAlarm || type == AlarmAction::kStop;
}

} // namespace

std::vector<AlarmRow> ListAlarmRows(const EncounterDefinition* encounter, const AlarmState& state,
                                    bool* truncated)
{
    std::vector<AlarmRow> rows;
    if (truncated)
        *truncated = false;
    if (!encounter)
        return rows;
    RowList list(rows);
    if (state.turretState == World::kTurretsAwake)
        list.Add(AlarmRow::kTurret, true, 1);
    const int32_t now = encounter->GetReinforcementTier(state.reinforcementTier).displayTier;
    list.Add(AlarmRow::kReinforcements, true, now);
    if (state.raised && state.countdown > 0) {
        int32_t coming = 0;
        bool turrets = false;
        bool selfDestruct = false;
        const std::vector<AlarmAction>& steps = encounter->alarmActions;
        // The search begins after the current step; a step of -1 begins at 0, and the max keeps
        // lower values from wrapping around.
        for (size_t i = size_t(std::max(state.step + 1, 0)); i < steps.size(); ++i) {
            const AlarmAction& step = steps[i];
            if (PausesTheAlarm(step.type))
                break;
            if (step.type == AlarmAction::kReinforcements)
                coming = encounter->GetReinforcementTier(step.value).displayTier;
            else if (step.type == AlarmAction::kWakeTurrets)
                turrets = true;
            else if (step.type == AlarmAction::kSelfDestruct)
                selfDestruct = true;
        }
        // Only the waves beyond the active ones are added: level 3 ahead with 1 active gives 2
        // pips. With no such step the difference is zero or negative and adds none.
        list.Add(AlarmRow::kReinforcements, false, coming - now);
        if (turrets && state.turretState != World::kTurretsOff)
            list.Add(AlarmRow::kTurret, false, 1);
        if (selfDestruct)
            list.Add(AlarmRow::kSelfDestruct, false, 1);
    }
    if (truncated)
        *truncated = list.truncated;
    return rows;
}

} // namespace vek
