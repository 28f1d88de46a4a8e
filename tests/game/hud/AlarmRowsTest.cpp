/*
 * Checks which pips ListAlarmRows() derives from an encounter's alarm steps and a snapshot of the
 * alarm's state. Encounter() builds each definition from a step list and a fixed set of tiers, and
 * a table pairs these with a state and the rows expected, in order. One more call outside the
 * table asks for more pips of one kind than the list may hold, to check the cap and the truncated
 * flag.
 */
#include "game/hud/AlarmRows.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// A tier shown as that many waves.
ReinforcementTier Tier(int32_t number, int32_t display)
{
    ReinforcementTier tier;
    tier.tier = number;
    tier.displayTier = display;
    return tier;
}

using Step = AlarmAction;
// A capital letter stands for an active pip, a small one for a pip still to come, so {R, R, r}
// reads as two waves at work and one ahead.
constexpr AlarmRow R{AlarmRow::kReinforcements, true};
constexpr AlarmRow r{AlarmRow::kReinforcements, false};
constexpr AlarmRow T{AlarmRow::kTurret, true};
constexpr AlarmRow t{AlarmRow::kTurret, false};
constexpr AlarmRow d{AlarmRow::kSelfDestruct, false};

// Tiers 1, 2 and 3 show as that many waves; tier 9 as 20, more than the screen makes.
EncounterDefinition Encounter(std::vector<AlarmAction> steps)
{
    EncounterDefinition encounter;
    for (int32_t tier : {1, 2, 3})
        encounter.reinforcementTiers.push_back(Tier(tier, tier));
    encounter.reinforcementTiers.push_back(Tier(9, 20));
    encounter.alarmActions = std::move(steps);
    return encounter;
}

TEST(AlarmRows, TheActivePipsComeFirstAndThoseToComeStopAtTheAlarmsNextPause)
{
    const EncounterDefinition encounter = Encounter({{Step::kReinforcements, "", 2},
                                                     {Step::kReinforcements, "", 3},
                                                     {Step::kTimer, "", 5},
                                                     {Step::kWakeTurrets, "", 0},
                                                     {Step::kStop, "", 0},
                                                     {Step::kSelfDestruct, "", 0}});
    const EncounterDefinition turrets =
        Encounter({{Step::kWakeTurrets, "", 0}, {Step::kSelfDestruct, "", 0}});
    const EncounterDefinition flood = Encounter({{Step::kReinforcements, "", 9}});
    struct Case
    {
        std::string name;
        const EncounterDefinition* encounter;
        // In order: alarm on, countdown, index of the step reached (-1 lies before the first),
        // turrets, current tier.
        AlarmState state;
        std::vector<AlarmRow> rows;
    };
    // The first case worked out: tier 2 shows two waves, the step after index 0 calls tier 3 with
    // three, so 3 - 2 = 1 wave is to come, and the timer step ends the search.
    const std::vector<Case> cases = {
        {"tier 2 now, tier 3 next before the timer", &encounter, {true, 3, 0, 0, 2}, {R, R, r}},
        {"a self-destruct after a stop is not coming",
         &encounter,
         {true, 3, 2, World::kTurretsWaking, 3},
         {R, R, R, t}},
        {"active turrets with more to wake", &turrets, {true, 2, -1, World::kTurretsAwake, 1}, {T, R, t, d}},
        {"turrets still off are not shown as waking", &turrets, {true, 2, -1, World::kTurretsOff, 0}, {d}},
        {"no countdown, nothing to come", &encounter, {true, 0, 0, World::kTurretsAwake, 2}, {T, R, R}},
        {"alarm off, nothing to come", &encounter, {false, 3, 0, 0, 1}, {R}},
        {"no encounter, no pips", nullptr, {true, 3, 0, World::kTurretsAwake, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true, so the check below fails unless the call itself writes false.
        bool truncated = true;
        EXPECT_EQ(ListAlarmRows(c.encounter, c.state, &truncated), c.rows);
        EXPECT_FALSE(truncated);
    }

    bool truncated = false;
    // Tier 9 is both the current tier and the one the first step calls, so 20 - 20 leaves no wave
    // to come.
    const std::vector<AlarmRow> rows = ListAlarmRows(&flood, {true, 3, -1, 0, 9}, &truncated);
    EXPECT_EQ(rows, std::vector<AlarmRow>(kMaxAlarmRowsPerKind, R))
        << "twenty waves are capped, none to come";
    EXPECT_TRUE(truncated);
}

} // namespace
} // namespace vek
