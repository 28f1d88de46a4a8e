#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/ModalSlots.h"
#include "game/menus/mission/ExperienceMenu.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/mission/crew/CrewExperience.h"
#include "game/mission/flow/MissionCompleteSimulator.h"
#include "game/mission/flow/MissionRewards.h"
#include "game/session/campaign/EncounterProgress.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using Phase = MissionCompleteSimulator::Phase;

// The sample raid (location "pirate_space", two master loot pieces with its template's, "ExpReward" base
// 100), its objectives as the test sets them, and the crew "ava" and "bosun" (who learns at 1.5 times) aboard
// and in the party.
class MissionCompleteTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        world->CurrentEncounter = EncounterDefinition::GetTable().Find("pirate_raid");
        ASSERT_TRUE(world->CurrentEncounter);
        persistent->PersonaStates.EnsureAll();
        for (const char* name : {"ava", "bosun"}) {
            ItemCollection& items = persistent->Items;
            items.Party.push_back(items.AddName(items.Crew, name));
            world->CrewIds.push_back(SpawnActor(name).Id);
        }
        m_raised = session->reputationRaisedEvent.Connect([this](int value) { raised.push_back(value); });
        m_exits = world->MissionExitConfirmed.Connect([this] { ++exits; });
    }
    // Frames until the victory's banner, fanfare and music have played out; the summary opens on the last.
    void PlayVictory()
    {
        const SequencePtr victory = world->Sequences.empty() ? nullptr : world->Sequences.back();
        ASSERT_TRUE(victory);
        for (int frame = 0; frame < 600 && !victory->Done; ++frame) {
            EXPECT_FALSE(Open<MissionSummaryMenu>(ModalSlot::Summary)) << "not before the victory ends";
            Frame(0.1f);
        }
        ASSERT_TRUE(victory->Done);
    }
    void AddObjective(const char* name, bool done)
    {
        ObjectiveState objective;
        objective.Name = const_string_ref(name);
        objective.State = done ? ObjectiveState::kDone : ObjectiveState::kActive;
        world->MissionObjectives.push_back(objective);
    }
    MissionCompleteSimulator& Flow() const { return simulator->GetMissionCompleteSimulator(); }
    template <class T> std::shared_ptr<T> Open(ModalSlot slot) const
    {
        return hud->GetSlots().GetAs<T>(slot);
    }
    int32_t Upgrades(const char* name) const
    {
        const PersonaState& state = *persistent->PersonaStates.Find(name);
        const auto found = state.Experience.find(kUpgradesCategory);
        return found == state.Experience.end() ? 0 : found->second;
    }
    EncounterProgress& Location() const { return persistent->Encounters["pirate_space"]; }

    std::vector<int> raised;
    int exits = 0;

private:
    ConnectionHandle m_raised;
    ConnectionHandle m_exits;
};

// The victory plays first; the summary gets the mission's sums with the better best already stored; the
// experience menu follows with the crew's gain stored in the same frame; the flag and the exit come last.
TEST_F(MissionCompleteTest, AWonMissionRunsVictorySummaryAndExperienceThenExits)
{
    // Two objectives worth 10 each, one done; one crew member lost: 10 - 1 = 9 of 22.
    AddObjective("clear_the_deck", true);
    AddObjective("clear_the_deck", false);
    world->LostCrew.insert("marlow");
    Location().Reputation = 4;
    persistent->Reputation = 30;

    Flow().OnMissionWon();
    ASSERT_FALSE(world->Sequences.empty());
    EXPECT_EQ(world->Sequences.back()->GetTypeName(), "victory");
    EXPECT_EQ(Flow().GetPhase(), Phase::kVictory);
    Flow().OnMissionWon();
    EXPECT_EQ(world->Sequences.size(), 1u) << "won once";

    PlayVictory();
    const auto summary = Open<MissionSummaryMenu>(ModalSlot::Summary);
    ASSERT_TRUE(summary);
    const MissionSummaryValues& values = summary->values;
    EXPECT_EQ(values.objectivePointsEarned, 10);
    EXPECT_EQ(values.objectivePointsPossible, 20);
    EXPECT_EQ(values.masterLootEntries, 2);
    EXPECT_EQ(values.masterLootCollected, 0);
    EXPECT_EQ(values.casualties, 1);
    EXPECT_EQ(values.previousBest, 4);
    ASSERT_TRUE(values.location);
    EXPECT_EQ(values.location.get(), &Location());
    EXPECT_EQ(Location().MaxReputation, 22) << "no maximum yet: the objectives' and the loot's";
    EXPECT_EQ(Location().Reputation, 9) << "stored before the summary shows";
    EXPECT_TRUE(Location().Completed);
    EXPECT_EQ(persistent->Reputation, 35);
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_FALSE(Open<ExperienceMenu>(ModalSlot::Experience));

    summary->Finish();
    Frame();
    const auto experience = Open<ExperienceMenu>(ModalSlot::Experience);
    ASSERT_TRUE(experience);
    EXPECT_EQ(experience->objectiveExperience, 100);
    EXPECT_EQ(experience->lootExperience, 0);
    EXPECT_EQ(experience->difficultyBonus, 0);
    EXPECT_EQ(Upgrades("ava"), 50) << "100 shared by two";
    EXPECT_EQ(Upgrades("bosun"), 75) << "50 times 1.5";
    EXPECT_FALSE(world->MissionCompleteFlag);
    EXPECT_EQ(exits, 0);

    experience->Finish();
    Frame();
    EXPECT_TRUE(world->MissionCompleteFlag);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(Flow().GetPhase(), Phase::kDone);
    Frame();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(Upgrades("ava"), 50) << "granted once";
    EXPECT_EQ(raised.size(), 1u);
}

// A result no better than the best stores nothing and raises no event; the location still counts as done.
TEST_F(MissionCompleteTest, AResultNoBetterThanTheBestStoresNothing)
{
    AddObjective("clear_the_deck", true);
    Location().MaxReputation = 5;
    Location().Reputation = 5;
    persistent->Reputation = 30;
    Flow().OnMissionWon();
    PlayVictory();
    ASSERT_TRUE(Open<MissionSummaryMenu>(ModalSlot::Summary));
    EXPECT_EQ(Location().Reputation, 5);
    EXPECT_EQ(persistent->Reputation, 30);
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(Location().Completed);
}

// The sums: the location's result stays within 0..maximum, and the difficulty's bonus rounds and is never
// negative.
TEST_F(MissionCompleteTest, TheSumsRoundAndStayInRange)
{
    struct Case
    {
        const char* label;
        bool done;
        int32_t losses;
        float multiplier;
        int32_t maximum;
        int32_t objectiveExperience, bonus, result;
    };
    const Case cases[] = {
        {"done, on a plain difficulty", true, 0, 1.0f, 20, 100, 0, 10},
        {"a quarter more", true, 0, 1.25f, 20, 100, 25, 10},
        {"a half rounds up", true, 0, 1.125f, 20, 100, 13, 10},
        {"an easier difficulty gives none", true, 0, 0.5f, 20, 100, 0, 10},
        {"cut at the maximum", true, 0, 1.0f, 6, 100, 0, 6},
        {"losses below 0 make 0", false, 3, 1.0f, 20, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        world->MissionObjectives.clear();
        AddObjective("clear_the_deck", c.done);
        world->LostCrew.clear();
        for (int32_t i = 0; i < c.losses; ++i)
            world->LostCrew.insert("lost" + std::to_string(i));
        const MissionRewards rewards = CountMissionRewards(*world, c.multiplier);
        EXPECT_EQ(rewards.objectiveExperience, c.objectiveExperience);
        EXPECT_EQ(rewards.difficultyBonus, c.bonus);
        EXPECT_EQ(LocationResult(rewards, c.maximum), c.result);
    }
    world->CurrentEncounter.reset();
    EXPECT_EQ(CountMissionRewards(*world, 2.0f).objectiveExperience, 0) << "no encounter, nothing earned";
}

// One share for the menu and the grant: rounded, and 0 without a selected crew member.
TEST_F(MissionCompleteTest, TheShareRoundsAndIsZeroWithoutCrew)
{
    EXPECT_EQ(ExperienceShare(150, 3), 50);
    EXPECT_EQ(ExperienceShare(100, 3), 33);
    EXPECT_EQ(ExperienceShare(5, 2), 3);
    EXPECT_EQ(ExperienceShare(100, 0), 0);
    EXPECT_FALSE(GetCrewGain(*world, "nova", 50).present) << "not aboard";
    EXPECT_EQ(GetCrewGain(*world, "bosun", 50).gain, 75);
}

} // namespace
} // namespace vek
