/*
 * Checks how encounter rows written as XML become EncounterDefinition values. In the tests on
 * small tables, row text goes through Rows into a table of its own, and the finished definitions
 * are looked up by name and compared field by field. The cases cover what a row takes from its
 * template, which defaults stand in for absent or unreadable values, and which rows stop the load.
 * The last test takes the other route: it sets up the sample bundle, loads the front-end stage and
 * reads the shared table from GetTable, so there the bundle must exist before the load.
 */
#include "game/definitions/encounters/EncounterDefinition.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"
#include "../SampleBundle.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using Encounters = test::RowTable<EncounterDefinition>;

// The two names are the root and row elements around the given text. They come back in the error
// paths checked further down, such as "/EncounterDefinitions/Encounter/Alarm/Timer/@Time", so
// renaming one here means changing those expectations too.
Encounters Rows(const std::string& rows)
{
    return Encounters("EncounterDefinitions", "Encounter", rows);
}

// The values are picked to differ from what a row gets without a template: TopLeft against the
// default BottomRight, and "random" against the "farthest" that an Evac without a Mode gives. A
// value that was inherited can thus be told from one that was defaulted.
const char* const kTemplate = R"(
<Encounter Abstract="true"><Name>base</Name><SharedLocationName>elsewhere</SharedLocationName>
  <SpaceMapUIOffset>TopLeft</SpaceMapUIOffset><Evac Mode="random"/>
  <Alarm><Reinforcements Tier="1"/><Timer Time="2" Label="t"/><Stop/></Alarm>
  <MasterLoot><Loot>a</Loot></MasterLoot></Encounter>)";

// Three rows share one template: "kept" adds nothing, "emptied" gives an empty Alarm and an
// unknown Evac word, and "own" supplies its own values. Together they separate an absent element,
// which inherits, from one that is present but says nothing useful, which replaces.
TEST(EncounterDefinition, RowsKeepOrReplaceWhatTheirTemplateGave)
{
    const Encounters rows = Rows(std::string(kTemplate) + R"(
<Encounter><Name>kept</Name><Template>base</Template></Encounter>
<Encounter><Name>emptied</Name><Template>base</Template><Alarm/><Evac Mode="sideways"/>
  <MasterLoot><Loot>b</Loot></MasterLoot></Encounter>
<Encounter><Name>own</Name><Template>base</Template><SharedLocationName>here</SharedLocationName>
  <SpaceMapUIOffset>TopRight</SpaceMapUIOffset><MasterLoot Inherit="false"><Loot>c</Loot></MasterLoot>
  <Alarm Active="1"><WakeTurrets/><Other/><SelfDestruct Label="boom"/><WaitForAlarm/></Alarm></Encounter>)");

    const EncounterDefinition& kept = rows["kept"];
    // ASSERT ends the test on a wrong size, because the lines below index into the vector.
    ASSERT_EQ(kept.alarmActions.size(), 3u);
    EXPECT_EQ(kept.alarmActions[0].type, AlarmAction::kReinforcements);
    // The action's value comes from a different attribute by type: Tier for Reinforcements, here
    // 1, and Time for Timer, here 2.
    EXPECT_EQ(kept.alarmActions[0].value, 1);
    EXPECT_EQ(kept.alarmActions[1].type, AlarmAction::kTimer);
    EXPECT_EQ(kept.alarmActions[1].value, 2);
    EXPECT_EQ(kept.alarmActions[1].label, "t");
    EXPECT_EQ(kept.evacMode, kPointRandom);
    // Never inherited.
    EXPECT_EQ(kept.sharedLocationName, const_string_ref("kept"));
    // The template's TopLeft does not reach this row either. Without its own SpaceMapUIOffset the
    // row falls back to BottomRight, just as the shared location above falls back to the row's own
    // name and not to "elsewhere".
    EXPECT_EQ(kept.spaceMapLabelCorner, ScreenCorner::BottomRight);

    const EncounterDefinition& emptied = rows["emptied"];
    // An Alarm element that is present but empty replaces the inherited list, so the template's
    // three actions are gone. Leaving the element out, as "kept" does, is what preserves them.
    EXPECT_TRUE(emptied.alarmActions.empty());
    // "sideways" is no known word. It still counts as given, so the result is the fallback for
    // unknown words, kPointDeepest, and not the template's random.
    EXPECT_EQ(emptied.evacMode, kPointDeepest);
    // Unlike the alarm list, loot adds up: the template's "a" comes first and the row's "b" is
    // appended.
    EXPECT_EQ(emptied.masterLoot, (std::vector<const_string_ref>{"a", "b"}));

    const EncounterDefinition& own = rows["own"];
    EXPECT_EQ(own.sharedLocationName, const_string_ref("here"));
    EXPECT_EQ(own.spaceMapLabelCorner, ScreenCorner::TopRight);
    // Inherit="false" drops the template's "a" before the row's own loot is added.
    EXPECT_EQ(own.masterLoot, (std::vector<const_string_ref>{"c"}));
    EXPECT_TRUE(own.alarmActive);
    // The row's Alarm has four children, but Other is not a known action and is skipped without an
    // error. That leaves three, with none of the template's actions mixed in.
    ASSERT_EQ(own.alarmActions.size(), 3u);
    EXPECT_EQ(own.alarmActions[0].type, AlarmAction::kWakeTurrets);
    EXPECT_EQ(own.alarmActions[1].type, AlarmAction::kSelfDestruct);
    EXPECT_EQ(own.alarmActions[1].label, "boom");
    EXPECT_EQ(own.alarmActions[2].type, AlarmAction::kWaitForAlarm);
}

// A bare tier, one without any content, reuses the spawn list of the tier before it. The rows also
// try a repeated tier number, a bare tier with nothing before it, and a tier that holds just text.
TEST(EncounterDefinition, TiersTakeTheirDefaultsAndRepeatABareTiersWave)
{
    const Encounters rows = Rows(R"(
<Encounter><Name>waves</Name><Reinforcements>
  <Tier Tier="1" StartUnits="2" RoundUnits="1.5" Position=" nearest "><Entry Name="grunt" Max="2"/></Tier>
  <Tier Tier="2" StartUnits="3" RoundUnits="1" DisplayTier="7" Doors="3" SpecificPriority="5"
        Position="near est"/>
  <Tier Tier="1" StartUnits="9" RoundUnits="9" Position="farthest"><Entry Name="boss"/></Tier>
</Reinforcements></Encounter>
<Encounter><Name>bare</Name><Reinforcements><Tier Tier="4" StartUnits="1" RoundUnits="1"/>
  <Tier Tier="5" StartUnits="1" RoundUnits="1"/></Reinforcements></Encounter>
<Encounter><Name>worded</Name><Reinforcements>
  <Tier Tier="1" StartUnits="1" RoundUnits="1"><Entry Name="grunt"/></Tier>
  <Tier Tier="2" StartUnits="1" RoundUnits="1">no entries</Tier></Reinforcements></Encounter>)");

    const EncounterDefinition& waves = rows["waves"];
    // Two tiers of this row carry the number 1. The lookup returns the earlier one, so the start
    // units are 2 and not the 9 of the later tier.
    const ReinforcementTier& first = waves.GetReinforcementTier(1);
    EXPECT_FLOAT_EQ(first.startUnits, 2.0f);
    EXPECT_FLOAT_EQ(first.roundUnits, 1.5f);
    EXPECT_EQ(first.displayTier, 1);
    EXPECT_EQ(first.doors, 1);
    // Without the attribute the priority is the largest int32_t, which is not the 0 found in the
    // empty tier further down.
    EXPECT_EQ(first.specificPriority, 2147483647);
    // The attribute reads " nearest " with spaces around it; they are trimmed before the word is
    // matched.
    EXPECT_EQ(first.position, ReinforcementTier::kPositionNearest);
    const ReinforcementTier& second = waves.GetReinforcementTier(2);
    EXPECT_EQ(second.displayTier, 7);
    EXPECT_EQ(second.doors, 3);
    EXPECT_EQ(second.specificPriority, 5);
    // Trimming stops at the ends. The space inside "near est" stays, the word matches nothing, and
    // the position falls back to random.
    EXPECT_EQ(second.position, ReinforcementTier::kPositionRandom);
    // Tier 2 has attributes but no content, so it counts as bare and carries the wave of tier 1,
    // one "grunt" entry with a Max of 2.
    EXPECT_EQ(second.spawnList, first.spawnList);
    // The second tier numbered 1 is still stored, in file order at index 2, although a lookup by
    // number stops at the earlier one.
    EXPECT_EQ(waves.reinforcementTiers[2].position, ReinforcementTier::kPositionFarthest);
    EXPECT_TRUE(waves.HasReinforcementTier(2));
    EXPECT_FALSE(waves.HasReinforcementTier(3));

    // Asking for a tier that the encounter lacks gives back an empty tier rather than failing. Its
    // number is 0, and its doors and priority are 0 too, unlike a parsed tier without those
    // attributes, which has 1 door and the largest priority. HasReinforcementTier tells the two
    // situations apart.
    const ReinforcementTier& none = waves.GetReinforcementTier(3);
    EXPECT_EQ(none.tier, 0);
    EXPECT_EQ(none.displayTier, 0);
    EXPECT_EQ(none.doors, 0);
    EXPECT_EQ(none.specificPriority, 0);
    EXPECT_FLOAT_EQ(none.startUnits, 0.0f);
    EXPECT_EQ(none.position, ReinforcementTier::kPositionRandom);
    EXPECT_TRUE(none.spawnList.GetEntries().empty());

    // Tier 4 is bare but comes first, so there is no wave to repeat and its list stays empty. Tier
    // 5 then repeats that empty list.
    EXPECT_TRUE(rows["bare"].GetReinforcementTier(4).spawnList.GetEntries().empty());
    EXPECT_TRUE(rows["bare"].GetReinforcementTier(5).spawnList.GetEntries().empty());
    // A tier with text is not bare: it has a wave of its own, here an empty one.
    EXPECT_FALSE(rows["worded"].GetReinforcementTier(1).spawnList.GetEntries().empty());
    EXPECT_TRUE(rows["worded"].GetReinforcementTier(2).spawnList.GetEntries().empty());
}

// The group number is the position of the Group element, counted from 0, and objectives from all
// groups end up in one flat list.
TEST(EncounterDefinition, ObjectivesCountEveryGroup)
{
    const Encounters rows = Rows(R"(
<Encounter><Name>goals</Name><MissionObjectives><Group><Objective Name="a"/><Objective Name="b"/></Group>
  <Group/><Group><Objective Name="c"/></Group></MissionObjectives></Encounter>)");
    const auto& objectives = rows["goals"].missionObjectives;
    ASSERT_EQ(objectives.size(), 3u);
    // The empty second group yields no objective but still uses up number 1, so "c" lands in group
    // 2.
    const int32_t groups[] = {0, 0, 2};
    const char* names[] = {"a", "b", "c"};
    for (size_t i = 0; i < objectives.size(); ++i) {
        EXPECT_EQ(objectives[i].name, const_string_ref(names[i]));
        EXPECT_EQ(objectives[i].group, groups[i]);
    }
}

// The row "full" sets many fields to values unlike their defaults, "bar" shows the defaults, and
// "odd" gives words in the wrong letter case.
TEST(EncounterDefinition, ValuesAndWordsAreRead)
{
    const Encounters rows = Rows(R"(
<Encounter><Name>full</Name><Bundle>b</Bundle><LocalizedNameId>n</LocalizedNameId><Faction>f</Faction>
  <MissionType>zarpo</MissionType><QuestReplacement Encounter="next">q</QuestReplacement>
  <Evac Amount="0.25"/><ExpReward Base="10" Loot="3"/><IsChallenge>1</IsChallenge>
  <GenerationWeight>4</GenerationWeight><CharacterLimit>2</CharacterLimit><TurretsActive>t</TurretsActive>
  <Music Tension="calm" Combat="loud" CrossfadeDistance="6"/><StartConversation>hi</StartConversation>
  <Recruits><Name>r</Name></Recruits><SpaceMapUIOffset>BottomLeft</SpaceMapUIOffset>
  <GeneratorDefinition><SpecificPatchset>s</SpecificPatchset><SpecificPatch>p</SpecificPatch>
  </GeneratorDefinition></Encounter>
<Encounter><Name>bar</Name><MissionType>bar</MissionType></Encounter>
<Encounter><Name>odd</Name><MissionType>Zarpo</MissionType><SpaceMapUIOffset>topleft</SpaceMapUIOffset>
</Encounter>)");
    const EncounterDefinition& full = rows["full"];
    EXPECT_EQ(full.bundle, const_string_ref("b"));
    EXPECT_EQ(full.localizedNameId, const_string_ref("n"));
    EXPECT_EQ(full.faction, const_string_ref("f"));
    EXPECT_EQ(full.missionType, EncounterKind::Zarpo);
    EXPECT_EQ(full.questReplacementQuest, const_string_ref("q"));
    EXPECT_EQ(full.questReplacementEncounter, const_string_ref("next"));
    // Evac is present with just an Amount. The missing Mode reads as farthest, whereas an unknown
    // word would read as deepest.
    EXPECT_EQ(full.evacMode, kPointFarthest);
    EXPECT_FLOAT_EQ(full.evacAmount, 0.25f);
    EXPECT_EQ(full.experienceBase, 10);
    EXPECT_EQ(full.experienceLoot, 3);
    EXPECT_TRUE(full.isChallenge);
    EXPECT_EQ(full.generationWeight, 4);
    EXPECT_EQ(full.characterLimit, 2);
    // A lone "t" is accepted as true, as is the "1" of IsChallenge above.
    EXPECT_TRUE(full.turretsActive);
    EXPECT_FALSE(full.persistent);
    EXPECT_EQ(full.tensionMusic, const_string_ref("calm"));
    EXPECT_EQ(full.combatMusic, const_string_ref("loud"));
    EXPECT_FLOAT_EQ(full.crossfadeDistance, 6.0f);
    EXPECT_EQ(full.startConversation, const_string_ref("hi"));
    EXPECT_EQ(full.recruits, (std::vector<const_string_ref>{"r"}));
    EXPECT_EQ(full.spaceMapLabelCorner, ScreenCorner::BottomLeft);
    // The generator is given the encounter's name when the row has a GeneratorDefinition. In
    // "bar", which has none, the name stays empty, so it also shows whether a generator was given.
    EXPECT_EQ(full.generator.name, "full");
    EXPECT_EQ(full.generator.specificPatch, const_string_ref("p"));

    EXPECT_EQ(rows["bar"].missionType, EncounterKind::Bar);
    // Weight 1 and character limit 4 are the defaults; "full" uses 4 and 2 so that the values it
    // reads cannot be confused with them.
    EXPECT_EQ(rows["bar"].generationWeight, 1);
    EXPECT_EQ(rows["bar"].characterLimit, 4);
    EXPECT_EQ(rows["bar"].generator.name, "");
    // Words are matched with their letter case. "Zarpo" is not "zarpo" and gives None, and
    // "topleft" is not "TopLeft" and gives the default corner. Neither one stops the load.
    EXPECT_EQ(rows["odd"].missionType, EncounterKind::None);
    EXPECT_EQ(rows["odd"].spaceMapLabelCorner, ScreenCorner::BottomRight);
}

// A required attribute or a generator check that fails stops the load, naming the row and the reason.
TEST(EncounterDefinition, MissingAttributesAndBadGeneratorsFailTheirRow)
{
    // Each row text is a fragment placed inside an otherwise valid encounter named "bad", so the
    // fragment alone causes the failure.
    const struct
    {
        const char* row;
        const char* reason;
    } cases[] = {
        {"<Alarm><Reinforcements/></Alarm>",
         "Missing attribute: /EncounterDefinitions/Encounter/Alarm/Reinforcements/@Tier"},
        {"<Alarm><Timer Label='x'/></Alarm>",
         "Missing attribute: /EncounterDefinitions/Encounter/Alarm/Timer/@Time"},
        {"<Reinforcements><Tier StartUnits='1' RoundUnits='1'/></Reinforcements>",
         "Missing attribute: /EncounterDefinitions/Encounter/Reinforcements/Tier/@Tier"},
        {"<Reinforcements><Tier Tier='1' RoundUnits='1'/></Reinforcements>",
         "Missing attribute: /EncounterDefinitions/Encounter/Reinforcements/Tier/@StartUnits"},
        {"<Reinforcements><Tier Tier='1' StartUnits='1'/></Reinforcements>",
         "Missing attribute: /EncounterDefinitions/Encounter/Reinforcements/Tier/@RoundUnits"},
        {"<MissionObjectives><Group><Objective/></Group></MissionObjectives>",
         "Missing attribute: /EncounterDefinitions/Encounter/MissionObjectives/Group/Objective/@Name"},
        {"<GeneratorDefinition><SpecificPatch>p</SpecificPatch></GeneratorDefinition>",
         "Both SpecificPatchset and SpecificPatch must be set if either of them are set."},
    };
    for (const auto& c : cases) {
        // The parsing error comes out of building the table, so calling Rows is enough and its
        // result is dropped. If nothing were thrown, ErrorOf would return "(no error)" and both
        // searches below would fail.
        const std::string error =
            test::ErrorOf([&] { Rows(std::string("<Encounter><Name>bad</Name>") + c.row + "</Encounter>"); });
        EXPECT_NE(error.find("Encounter definition 'bad'"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("reason: ") + c.reason), std::string::npos) << error;
    }
}

// Loading does not look at whether a hull exists; CheckHullTypes does that afterwards on the
// finished table, with the caller supplying the test for known hulls.
TEST(EncounterDefinition, HullTypesMustNameAHull)
{
    const Encounters rows = Rows(R"(
<Encounter><Name>fixed</Name><GeneratorDefinition><SpecificPatchset>s</SpecificPatchset>
  <SpecificPatch>p</SpecificPatch><HullType>hull_a</HullType></GeneratorDefinition></Encounter>
<Encounter><Name>plain</Name></Encounter>)");
    const auto known = [](const_string_ref hull) { return hull == const_string_ref("hull_a"); };
    const auto none = [](const_string_ref) { return false; };
    // The lambda says no to anything but "hull_a", so getting no error also shows that "plain",
    // which names no hull, is not reported.
    EXPECT_EQ(test::ErrorOf([&] { EncounterDefinition::CheckHullTypes(rows.Table(), known); }), "(no error)");
    EXPECT_EQ(test::ErrorOf([&] { EncounterDefinition::CheckHullTypes(rows.Table(), none); }),
              "Encounter 'fixed' names the hull type 'hull_a', which no hull definition has");
}

// The sample file and its overlay through the front-end stage: a template, two rows made from it, an
// override and a further row made from the overridden one.
TEST(EncounterDefinition, SampleEncountersLoadThroughTheFrontEndStage)
{
    // The sample files have to be in place before the stage is loaded, and the object stays in
    // scope until the last check.
    test::SampleBundle bundle;
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(kFrontEndDefinitionStage));
    const DefinitionTable<EncounterDefinition>& table = EncounterDefinition::GetTable();
    EXPECT_EQ(table.GetCount(), 5u);
    const EncounterDefinition& training = *table.Find("training_wreck");
    EXPECT_TRUE(training.skipsTutorial);
    EXPECT_TRUE(training.canRestart);
    EXPECT_EQ(training.missionObjectives.size(), 3u);
    // Find answers with null for a name the table does not hold; the five rows counted above do
    // not include this one.
    EXPECT_EQ(table.Find("base_boarding"), nullptr);

    const EncounterDefinition& raid = *table.Find("pirate_raid");
    EXPECT_EQ(raid.faction, const_string_ref("pirates"));
    EXPECT_EQ(raid.missionType, EncounterKind::Zarpo);
    EXPECT_EQ(raid.sharedLocationName, const_string_ref("pirate_space"));
    EXPECT_EQ(raid.spaceMapLabelCorner, ScreenCorner::BottomLeft);
    EXPECT_TRUE(raid.alarmActive);
    ASSERT_EQ(raid.alarmActions.size(), 1u);
    EXPECT_EQ(raid.alarmActions[0].label, "boarders");
    EXPECT_EQ(raid.GetReinforcementTier(2).position, ReinforcementTier::kPositionNearest);
    // Spawn lists are compared by content here, as in the test of bare tiers: tier 2 has the same
    // wave as tier 1.
    EXPECT_EQ(raid.GetReinforcementTier(2).spawnList, raid.GetReinforcementTier(1).spawnList);
    EXPECT_EQ(raid.evacMode, kPointRandom);
    EXPECT_EQ(raid.masterLoot, (std::vector<const_string_ref>{"bowler", "golden_bowler"}));
    ASSERT_EQ(raid.missionObjectives.size(), 3u);
    EXPECT_EQ(raid.missionObjectives[2].group, 2);
    EXPECT_EQ(raid.generator.name, "pirate_raid");
    EXPECT_EQ(raid.generator.hullType, const_string_ref("hull_patched"));
    EXPECT_EQ(raid.generator.mainRouteCount, 7);
    EXPECT_EQ(raid.generator.startRooms, (std::vector<const_string_ref>{"airlock"}));
    EXPECT_EQ(raid.generator.enemySpawn.list.GetEntries().size(), 4u);
    EXPECT_EQ(raid.generator.bonusSpawn.list.GetEntries().size(), 1u);

    const EncounterDefinition& ambush = *table.Find("pirate_ambush");
    EXPECT_TRUE(ambush.alarmActions.empty());
    EXPECT_EQ(ambush.masterLoot, (std::vector<const_string_ref>{"party_hat"}));
    EXPECT_EQ(ambush.startConversation, const_string_ref("pirate_hail"));
    EXPECT_EQ(table.Find("rusty_bar")->missionType, EncounterKind::Bar);
}

} // namespace
} // namespace vek
