// The encounter's alarm outside the flow of whole rounds: the alarm itself, single reinforcement waves and
// jumps in the stage list.
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceAlarm.h"
#include "game/session/game/GameSession.h"

#include "../../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class AlarmTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        // The sample raid's tiers under three labelled stages: a wave, a timer of 3 rounds, a bigger wave.
        encounter =
            std::make_shared<EncounterDefinition>(*EncounterDefinition::GetTable().Find("pirate_raid"));
        encounter->alarmActions = {{AlarmAction::kReinforcements, "first_wave", 1},
                                   {AlarmAction::kTimer, "hold", 3},
                                   {AlarmAction::kReinforcements, "second_wave", 2}};
        world->CurrentEncounter = encounter;
        Turns().ResetAlarm();
        session->SetGameState(GameState::Combat);
    }
    TurnSimulator& Turns() const { return simulator->GetTurnSimulator(); }
    const std::vector<int32_t>& Waves() const
    {
        return simulator->GetGameObjectSimulator().reinforcementWaves;
    }

    std::shared_ptr<EncounterDefinition> encounter;
};

// The alarm holds the queue for 2.5 s once it has started: its effect event and the active flag come at the
// start, even when it is skipped at once. Without an encounter it finishes and raises nothing.
TEST_F(AlarmTest, TheAlarmAnnouncesItselfAndHoldsTheQueueForTwoAndAHalfSeconds)
{
    struct Case
    {
        const char* name;
        bool encounter;
        bool skip;
        int32_t frames; // until it is finished
        bool raised;
    };
    const std::vector<Case> cases = {
        {"played out", true, false, 75, true},
        {"skipped", true, true, 1, true},
        {"without an encounter", false, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const SequenceAlarm& queued = simulator->GetSequenceSimulator().QueueAlarm();
        // Held here too: the queue lets go of a step once it is done.
        const SequencePtr held = *std::find_if(world->Sequences.begin(), world->Sequences.end(),
                                               [&queued](const SequencePtr& s) { return s.get() == &queued; });
        auto& alarm = static_cast<SequenceAlarm&>(*held);
        alarm.Skip = c.skip;
        if (!c.encounter)
            world->CurrentEncounter.reset();
        int32_t frames = 0;
        while (!alarm.Done && frames < 200) {
            Step();
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_EQ(world->AlarmActivated, c.raised);
        const std::vector<std::string>& events = simulator->GetEffectSimulator().triggeredEvents;
        EXPECT_EQ(std::count(events.begin(), events.end(), "alarm"), c.raised ? 1 : 0);
    }
}

TEST_F(AlarmTest, AnAlarmAlreadyRaisedIsNotQueuedAgain)
{
    const auto alarms = [this] {
        return std::count_if(world->Sequences.begin(), world->Sequences.end(),
                             [](const SequencePtr& sequence) { return sequence->GetTypeName() == "alarm"; });
    };
    world->AlarmActivated = true;
    Turns().TriggerAlarm();
    EXPECT_EQ(alarms(), 0);
    world->AlarmActivated = false;
    Turns().TriggerAlarm();
    EXPECT_EQ(alarms(), 1);
}

// A wave that is due comes unless the alarm waits for a manual trigger; one that is not due comes only when
// forced; a tier the encounter lacks brings none. Each wave that comes draws when the next one is due.
TEST_F(AlarmTest, AWaveComesWhenDueOrForcedAndAManualTriggerHoldsBackTheDueOne)
{
    struct Case
    {
        const char* name;
        int32_t roundsLeft;
        bool manual;
        bool forced;
        int32_t tier;
        bool comes;
    };
    const std::vector<Case> cases = {
        {"due", 0, false, false, 1, true},
        {"not due", 2, false, false, 1, false},
        {"not due but forced", 2, false, true, 1, true},
        {"due, the alarm waits for its trigger", 0, true, false, 1, false},
        {"due, triggered by hand", 0, true, true, 1, true},
        {"a tier the encounter lacks", 0, false, true, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulator->GetGameObjectSimulator().reinforcementWaves.clear();
        encounter->manualSpawnTrigger = c.manual;
        world->ReinforcementTier = c.tier;
        world->ReinforcementRounds = c.roundsLeft;
        Turns().RaiseThreat(c.forced, true);
        EXPECT_EQ(Waves(), c.comes ? std::vector<int32_t>{c.tier} : std::vector<int32_t>{});
        // The fixture's ship has no spawn points: nothing is spent, so the next wave is due next round.
        EXPECT_EQ(world->ReinforcementRounds, c.comes ? 1 : c.roundsLeft);
    }
}

// A jump to a labelled stage restarts the walk there on the next update; an unknown label or a battle
// without an encounter leaves the walk where it was.
TEST_F(AlarmTest, AJumpToALabelledStageGoesOnFromThere)
{
    struct Case
    {
        const char* name;
        const char* label;
        bool encounter;
        int32_t step;
        int32_t timer;
        std::vector<int32_t> waves; // after the next frame
    };
    const std::vector<Case> cases = {
        {"to the second wave", "second_wave", true, 2, -1, {2}},
        {"to the timer, which starts afresh", "hold", true, 1, -1, {}},
        {"an unknown label", "nowhere", true, 1, 1, {}},
        {"without an encounter", "second_wave", false, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Waiting in the timer stage with one round left.
        world->AlarmStep = 1;
        world->AlarmTimer = 1;
        if (!c.encounter)
            world->CurrentEncounter.reset();
        Turns().SetAlarmStage(c.label);
        EXPECT_EQ(world->AlarmStep, c.step);
        EXPECT_EQ(world->AlarmTimer, c.timer);
        Step();
        EXPECT_EQ(Waves(), c.waves);
    }
}

} // namespace
} // namespace vek
