/*
 * Checks mission objectives read from XML rows, and the helpers that save, load and create their
 * states. The rows cover three ways of merging: plain values stay unless given, exclusion groups
 * are joined, and event lists are replaced as a whole. The state helpers are run with small local
 * types that offer just the members the helpers call, so no campaign is needed. Saving and loading
 * must follow the same order of version, count and records.
 */
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/MissionObjectiveType.h"
#include "game/definitions/campaign/ObjectiveStateList.h"

#include "../../../support/ArchiveBytes.h"
#include "../RowTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using Objectives = test::RowTable<MissionObjectiveDefinition>;

Objectives Load(const std::string& rows)
{
    return Objectives("Objectives", "Objective", rows);
}

TEST(MissionObjectiveDefinition, TypeAndPlainValues)
{
    const Objectives table = Load(R"(
<Objective><Name>plain</Name></Objective>
<Objective><Name>capital</Name><Type>Kill</Type></Objective>
<Objective><Name>collect</Name><Type>collect</Type><Target>gold</Target><Count>3</Count>
  <Hidden Reveal="true">1</Hidden><LockedRoom>1</LockedRoom><Reputation>-4</Reputation></Objective>
<Objective><Name>keeps</Name><Template>collect</Template></Objective>
<Objective><Name>emptied</Name><Template>collect</Template><Type/></Objective>
)");
    EXPECT_EQ(table["plain"].type, kObjectiveKillAny);
    // Type names are case-sensitive, and an unknown one falls back to the same type as a row
    // without any.
    EXPECT_EQ(table["capital"].type, kObjectiveKillAny);
    const MissionObjectiveDefinition& keeps = table["keeps"];
    EXPECT_EQ(keeps.type, kObjectiveCollect);
    EXPECT_EQ(keeps.target, const_string_ref("gold"));
    EXPECT_EQ(keeps.count, 3);
    EXPECT_TRUE(keeps.hidden);
    // Reveal is an attribute of the Hidden element, but it is kept as a flag of its own and
    // inherited like the others.
    EXPECT_TRUE(keeps.reveal);
    EXPECT_TRUE(keeps.lockedRoom);
    EXPECT_EQ(keeps.reputation, -4);
    // An empty Type element is not the same as an absent one: it sets the inherited collect back
    // to the default type.
    EXPECT_EQ(table["emptied"].type, kObjectiveKillAny);
}

TEST(MissionObjectiveDefinition, MissionEntryTakesTheObjectivesNameUnlessGiven)
{
    const Objectives table = Load(R"(
<Objective><Name>bare</Name></Objective>
<Objective><Name>empty_name</Name><MissionItem><Name/><Difficulty>2</Difficulty></MissionItem></Objective>
<Objective Abstract="true"><Name>base</Name><MissionItem><Name>Base mission</Name><Icon>i</Icon>
  <ExclusionGroups><Group>a</Group><Group>b</Group></ExclusionGroups></MissionItem></Objective>
<Objective><Name>child</Name><Template>base</Template>
  <MissionItem><ExclusionGroups><Group>c</Group><Group>a</Group></ExclusionGroups></MissionItem></Objective>
<Objective><Name>named</Name><Template>base</Template><MissionItem><Name>Own</Name></MissionItem></Objective>
)");
    EXPECT_EQ(table["bare"].missionItem.name, "bare");
    // An empty Name counts as not given, so the objective's own name is used.
    EXPECT_EQ(table["empty_name"].missionItem.name, "empty_name");
    EXPECT_EQ(table["empty_name"].missionItem.difficulty, 2);
    const MissionItem& child = table["child"].missionItem;
    // The inherited "Base mission" is not kept. The name is settled anew for each row, while the
    // icon below does come from the template.
    EXPECT_EQ(child.name, "child");
    EXPECT_EQ(child.icon, "i");
    // The groups form a set: a and b from the template joined with c and a give three, with the
    // repeated a kept once.
    EXPECT_EQ(child.exclusionGroups, (std::unordered_set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table["named"].missionItem.name, "Own");
}

// Reduces the steps to their counts, so that one comparison covers both their number and their
// order.
std::vector<int32_t> CountsOf(const MissionObjectiveDefinition& objective)
{
    std::vector<int32_t> counts;
    for (const auto& step : objective.onProgressEvents)
        counts.push_back(step.count);
    return counts;
}

TEST(MissionObjectiveDefinition, ProgressStepsAndCompletionEvents)
{
    const Objectives table = Load(R"(
<Objective><Name>steps</Name><OnProgressEvents>
  <Ignored/><OnProgress Count="3"><PlaySound Name="three"/></OnProgress>
  <OnProgress Count="1"><PlaySound Name="one_a"/><TriggerAlarm/></OnProgress>
  <Other Count="2"/><OnProgress><PlaySound Name="none"/></OnProgress>
  <OnProgress Count="1"><PlaySound Name="one_b"/></OnProgress>
</OnProgressEvents><OnComplete><StopAlarm/><EndGame/></OnComplete></Objective>
<Objective><Name>keeps</Name><Template>steps</Template></Objective>
<Objective><Name>empties</Name><Template>steps</Template><OnProgressEvents/><OnComplete/></Objective>
)");
    const MissionObjectiveDefinition& steps = table["steps"];
    // The steps are sorted by count and not kept in row order. A missing Count reads as -1 and so
    // comes first, and the 2 comes from the element named Other, which is accepted as a step too.
    EXPECT_EQ(CountsOf(steps), (std::vector<int32_t>{-1, 1, 1, 2, 3}));
    EXPECT_EQ(steps.onProgressEvents[1].events.size(), 2u);
    // Steps with equal counts keep their order from the row, so one_a stays ahead of one_b.
    EXPECT_EQ(steps.onProgressEvents[1].events[0].name1, const_string_ref("one_a"));
    EXPECT_EQ(steps.onProgressEvents[2].events[0].name1, const_string_ref("one_b"));
    ASSERT_EQ(steps.onComplete.size(), 2u);
    EXPECT_EQ(steps.onComplete[1].type, kEventEndGame);
    EXPECT_EQ(CountsOf(table["keeps"]), CountsOf(steps));
    // An empty element clears the inherited list, whereas leaving the element out, as in the row
    // above, keeps it.
    EXPECT_TRUE(table["empties"].onProgressEvents.empty());
    EXPECT_TRUE(table["empties"].onComplete.empty());
}

// A stand-in for the campaign's objective state record.
struct State
{
    int32_t id = 0;
    void Save(OutputArchive& out) const
    {
        // The version comes first and takes one byte here; the id follows as four raw bytes. Load
        // has to read them in the same order.
        out.WriteVarint(0);
        out.WriteRaw(id);
    }
    void Load(InputArchive& in)
    {
        in.ReadVersion(0);
        id = in.ReadInt32();
    }
};

TEST(ObjectiveStateList, RecordRoundTripAndVersion)
{
    const std::vector<State> states = {{4}, {-2}};
    const auto bytes = test::WrittenBytes([&](OutputArchive& out) { SaveObjectiveStates(states, out); });
    // The first 0 is the version of the list and 2 is the number of records. Each record is then
    // its own version 0 and four bytes, lowest byte first, so -2 becomes fe ff ff ff.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 2, 0, 4, 0, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff}));
    std::vector<State> loaded;
    InputArchive in = test::ArchiveOver(bytes);
    LoadObjectiveStates(loaded, in);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].id, -2);

    std::vector<uint8_t> bad = bytes;
    // Byte 0 is the list's version, so this asks for a version the loader does not know, and it
    // must throw.
    bad[0] = 1;
    InputArchive badIn = test::ArchiveOver(bad);
    EXPECT_THROW(LoadObjectiveStates(loaded, badIn), InputArchive::CorruptData);
}

// A stand-in for the campaign's quest state.
struct QuestState
{
    int32_t nextId = 5;
    const char* CreateObjectiveState(std::vector<State>& states, const char* name, int32_t value)
    {
        // The id is built from both the counter and the value, so the test can tell from it that
        // the value was passed on.
        states.push_back({nextId++ * 100 + value});
        return name;
    }
};

TEST(ObjectiveStateList, QuestStateForwardReordersItsArguments)
{
    std::vector<State> states;
    QuestState quest;
    // The states come first in this call, but the quest is the object whose method gets called,
    // with the states as its first argument. The returned name is handed back.
    EXPECT_STREQ(QuestStateForward(states, quest, "grab_the_gold", 3), "grab_the_gold");
    ASSERT_EQ(states.size(), 1u);
    // The first id is 5 * 100 + 3 = 503.
    EXPECT_EQ(states[0].id, 503);
}

} // namespace
} // namespace vek
